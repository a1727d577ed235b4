#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QWidget;

// One running server per user and machine. The first instance holds a lock file and listens on a
// local socket of the same name; a later start connects to it, asks it to raise its window and
// ends without showing anything.
class CSingleInstance : public QObject
{
    Q_OBJECT
public:
    static QString DefaultKey() { return QStringLiteral("BrellowServerApp"); }

    explicit CSingleInstance(const QString &key = DefaultKey(), QObject *parent = nullptr);
    ~CSingleInstance() override;

    // True when this process is the first one (it then owns the lock until it ends).
    bool TryBecomePrimary();
    // Asks the running instance to raise its window; true when the request was delivered.
    bool NotifyPrimary(int timeoutMs = 2000);

    // The main window marks itself with this property while it exists; a knock raises the first
    // top-level window that carries it. While the server is still at its login form nothing
    // carries it, so a knock brings nothing forward.
    static const char *WindowPropertyName() { return "BrellowServerApp"; }
    static QWidget *FindMarkedWindow();
    static void RaiseWindow(QWidget *window);

signals:
    void raiseRequested();

private:
    void OnNewConnection();
    QString SocketName() const;

    QString m_strKey;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
