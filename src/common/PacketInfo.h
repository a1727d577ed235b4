#pragma once

#include "ChatFont.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Message codes of the wire record. The numbers are the protocol; never renumber.
enum MessageCode : qint32 {
    kLogin = 0,
    kLoginAccepted = 1,
    kLoginAlreadyOnline = 2,
    kLoginNoSuchUser = 3,
    kLoginWrongPassword = 4,
    kRegister = 5,
    kRegisterOk = 6,
    kRegisterNameTaken = 7,
    kRegisterFailed = 8,
    kRegisterClosed = 9,
    kChangePassword = 10,
    kPasswordChanged = 11,
    kPasswordOldWrong = 12,
    kPasswordNotSaved = 13,
    kUpdateNotice = 14,
    kNoticeUpdated = 15,
    kNoticeNotUpdated = 16,
    kPublicChat = 17,
    kPrivateChat = 18,
    kMuteChanged = 19,
    kKicked = 20,
    kAccountDeleted = 21,
    kSystemNotice = 23,
    kNoticeContent = 24,
    kNoticeList = 25,
    kUserLeft = 26,
};

// The one record of the protocol: 10,744 bytes, little-endian, no padding.
// Fields are read and written at their byte offsets; a fresh record is all zero.
// Text fields are UTF-16 with a NUL inside the field: a field of N units holds N-1 characters,
// longer values are cut to N-1 units, reads stop at the first NUL or the field's end.
// A cut that would split a surrogate pair drops the whole pair. Writing clears the rest of the field.
class PacketInfo
{
public:
    static constexpr int kSize = 10744;
    // Capacities in UTF-16 code units, terminator included.
    static constexpr int kUserNameUnits = 20;
    static constexpr int kPasswordUnits = 20;
    static constexpr int kFontNameUnits = 20;
    static constexpr int kTitleUnits = 300;
    static constexpr int kTextUnits = 5000;

    PacketInfo();
    // Takes exactly kSize bytes; returns false (and leaves the record zero) otherwise.
    static bool fromBytes(const QByteArray &bytes, PacketInfo *out);
    // The wire form; implicitly shared, so queuing it for many recipients copies nothing.
    const QByteArray &bytes() const { return m_bytes; }

    qint32 code() const;
    void setCode(qint32 code);

    QString userName() const;
    void setUserName(const QString &value);
    QString password() const;
    void setPassword(const QString &value);
    QString fontName() const;
    void setFontName(const QString &value);
    qint32 fontSize() const;
    void setFontSize(qint32 value);
    qint32 isBold() const;
    void setIsBold(qint32 value);
    qint32 isItalic() const;
    void setIsItalic(qint32 value);
    qint32 isUnderline() const;
    void setIsUnderline(qint32 value);
    quint32 fontColor() const;
    void setFontColor(quint32 value);
    QString title() const;
    void setTitle(const QString &value);
    QString text() const;
    void setText(const QString &value);

    // The six font fields together.
    ChatFont chatFont() const;
    void setChatFont(const ChatFont &font);

    // True when the value fits the field without being cut (at most N-1 units).
    static bool fitsUserName(const QString &value) { return value.size() < kUserNameUnits; }
    static bool fitsTitle(const QString &value) { return value.size() < kTitleUnits; }
    static bool fitsText(const QString &value) { return value.size() < kTextUnits; }

private:
    QString readText(int offset, int units) const;
    void writeText(int offset, int units, const QString &value);
    qint32 readInt(int offset) const;
    void writeInt(int offset, qint32 value);

    QByteArray m_bytes;
};
