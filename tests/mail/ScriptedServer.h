#pragma once

// A mail server on 127.0.0.1 that follows a script: it greets, then answers each command
// line with the reply the script gives for it, in one piece or byte by byte, or not at all.
#include <QByteArrayList>
#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace orvana::test {

class ScriptedServer : public QTcpServer
{
public:
    /// One step: a command line that begins with @c command (compared without case) gets
    /// @c reply, sent as it stands; an empty reply is silence. "<message>" stands for the
    /// text after DATA, up to and with its ending "." line.
    struct Exchange
    {
        QByteArray command;
        QByteArray reply;
    };

    QByteArray greeting;
    QList<Exchange> script;
    /// Sends every reply one byte at a time, each in its own write a moment apart.
    bool inPieces = false;
    /// Closes the connection after the reply to this command (case-insensitive prefix).
    QByteArray closeAfter;

    QByteArrayList commands;   // every line received, and "<message>" for a mail's text
    QByteArray message;        // the last mail's text as received after DATA
    QByteArrayList mismatches; // lines that came when the script expected another
    int connections = 0;

    ScriptedServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                ++connections;
                m_socket = socket;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                write(socket, greeting);
            }
        });
    }

    quint16 port() const { return serverPort(); }
    QTcpSocket *socket() const { return m_socket; }

    /// The usual replies of a server of old, for one mail.
    static QList<Exchange> plainSmtp(const QByteArray &ehloReply = "250 test.example\r\n")
    {
        return {{"EHLO", ehloReply},
                {"mail from:", "250 2.1.0 Ok\r\n"},
                {"rcpt to:", "250 2.1.5 Ok\r\n"},
                {"data", "354 End data with <CR><LF>.<CR><LF>\r\n"},
                {"<message>", "250 2.0.0 Ok: queued as 12345\r\n"},
                {"quit", "221 2.0.0 Bye\r\n"}};
    }

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        for (;;) {
            if (m_inData.value(socket)) {
                const qsizetype end = buffer.indexOf("\r\n.\r\n");
                if (end < 0 && !buffer.startsWith(".\r\n"))
                    return;
                const qsizetype cut = end < 0 ? 3 : end + 5;
                message = buffer.left(cut);
                buffer.remove(0, cut);
                m_inData[socket] = false;
                answer(socket, "<message>");
                continue;
            }
            const qsizetype end = buffer.indexOf("\r\n");
            if (end < 0)
                return;
            const QByteArray line = buffer.left(end);
            buffer.remove(0, end + 2);
            answer(socket, line);
        }
    }

    void answer(QTcpSocket *socket, const QByteArray &line)
    {
        commands << line;
        QByteArray reply = "500 5.5.2 Error: command not recognized\r\n";
        if (!script.isEmpty() && line.toLower().startsWith(script.first().command.toLower())) {
            reply = script.takeFirst().reply;
        } else {
            mismatches << line;
        }
        if (reply.startsWith("354"))
            m_inData[socket] = true;
        write(socket, reply);
        if (!closeAfter.isEmpty() && line.toLower().startsWith(closeAfter.toLower()))
            QTimer::singleShot(inPieces ? 5 * (reply.size() + 2) : 0, socket,
                               [socket] { socket->disconnectFromHost(); });
    }

    void write(QTcpSocket *socket, const QByteArray &text)
    {
        if (text.isEmpty())
            return;
        if (!inPieces) {
            socket->write(text);
            return;
        }
        for (qsizetype i = 0; i < text.size(); ++i) {
            QPointer<QTcpSocket> s(socket);
            const char c = text.at(i);
            QTimer::singleShot(int(i) * 2, socket, [s, c] {
                if (s) {
                    s->write(&c, 1);
                    s->flush();
                }
            });
        }
    }

    QPointer<QTcpSocket> m_socket;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QTcpSocket *, bool> m_inData;
};

/// A port on 127.0.0.1 where nothing listens.
inline quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace orvana::test
