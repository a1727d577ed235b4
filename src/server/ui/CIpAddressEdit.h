#pragma once

#include <QHostAddress>
#include <QLineEdit>

// An IPv4 address field: four numbers 0..255 separated by dots; a field left blank counts as 0,
// so the field always holds an address.
class CIpAddressEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CIpAddressEdit(QWidget *parent = nullptr);

    QHostAddress Address() const;
    void SetAddress(const QHostAddress &address);

    static QHostAddress ParseAddress(const QString &text);
};
