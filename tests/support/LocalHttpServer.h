#pragma once

// A small HTTP server on 127.0.0.1 for the tests that run the real engine: /one, /two and
// /three with known titles and links at fixed places; /short, a page that fits on one
// printed sheet; /slow never answers; attachments, a page behind Basic authentication, a
// page of words to find and one that asks for full screen.
#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

namespace orvana::test {

// Every page puts its links at fixed places, so that the pointer can find them.
inline const QByteArray kLinks = R"(
<style>
  body { margin: 0 }
  a { position: absolute; left: 0; width: 300px; height: 80px; display: block }
</style>
<a id="next" href="/two" style="top: 0">to page two</a>
<a id="blank" href="/three" target="_blank" style="top: 100px">page three, new window</a>
<a id="anchor" href="#end" style="top: 200px">to the end</a>
<a id="open" href="#" onclick="window.open('/two'); return false" style="top: 300px">open two</a>
<div style="height: 3000px"></div>
<p id="end">end</p>
)";
inline const QPoint kNextLink(150, 40);
inline const QPoint kBlankLink(150, 140);
inline const QPoint kAnchorLink(150, 240);
inline const QPoint kWindowOpenLink(150, 340);
// On /fullscreen: the button that asks for full screen.
inline const QPoint kFullScreenButton(150, 40);

/// The bytes of an attachment of @p size bytes: every byte differs from its neighbours.
inline QByteArray attachmentBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

/// The account /protected lets in.
inline const QByteArray kUser = "reader";
inline const QByteArray kPassword = "s3cret word";
inline const QByteArray kRealm = "Orvana test area";
/// Serves /one, /two and /three with known titles, /short with a few lines; /slow never
/// answers. Also:
/// - /attachment?name=N&size=S: S bytes of attachmentBytes() as an attachment named N; with
///   &hold=H only the first H bytes, the rest once releaseHeld() is called.
/// - /protected: "Title of protected" for kUser and kPassword over Basic authentication in
///   kRealm, else 401 with the refusal page "Refused".
/// - /words: a page of text to find words in; /fullscreen: a button that asks for full
///   screen at kFullScreenButton.
class TinyHttpServer : public QTcpServer
{
public:
    TinyHttpServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_requests[socket] += socket->readAll();
                    if (m_requests[socket].contains("\r\n\r\n")) {
                        const QByteArray request = m_requests.take(socket);
                        requests << request.split(' ').value(1);
                        answer(socket, request);
                    }
                });
        });
    }

    static QString title(const QByteArray &path) { return "Title of " + path.mid(1); }

    /// Sends the rest of every attachment held back so far.
    void releaseHeld()
    {
        for (const Held &held : std::as_const(m_held))
            if (held.socket) {
                held.socket->write(held.rest);
                held.socket->disconnectFromHost();
            }
        m_held.clear();
    }

    /// The paths asked for, in order.
    QList<QByteArray> requests;

private:
    struct Held
    {
        QPointer<QTcpSocket> socket;
        QByteArray rest;
    };

    static QByteArray header(const QByteArray &request, const QByteArray &name)
    {
        for (const QByteArray &line : request.split('\n'))
            if (line.toLower().startsWith(name.toLower() + ':'))
                return line.mid(name.size() + 1).trimmed();
        return {};
    }

    void answer(QTcpSocket *socket, const QByteArray &request)
    {
        const QUrl target(QString::fromLatin1(request.split(' ').value(1)));
        const QByteArray path = target.path().toLatin1();
        const QUrlQuery query(target);
        if (path == "/slow")
            return; // keeps the load running until the test stops it
        if (path == "/attachment") {
            const QByteArray body = attachmentBytes(query.queryItemValue("size").toInt());
            const int hold = query.hasQueryItem("hold") ? query.queryItemValue("hold").toInt()
                                                        : int(body.size());
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                          "Content-Disposition: attachment; filename=\"" +
                          query.queryItemValue("name").toUtf8() +
                          "\"\r\nContent-Length: " + QByteArray::number(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body.left(hold));
            if (hold < body.size()) {
                m_held.append({socket, body.mid(hold)});
                return;
            }
            socket->disconnectFromHost();
            return;
        }
        QByteArray status = "200 OK";
        QByteArray body;
        if (path == "/one" || path == "/two" || path == "/three") {
            body = "<!DOCTYPE html><html><head><title>" + title(path).toUtf8() +
                   "</title></head><body>" + kLinks + "</body></html>";
        } else if (path == "/short") {
            body = "<!DOCTYPE html><html><head><title>" + title(path).toUtf8() +
                   "</title></head><body style=\"margin: 0\">"
                   "<a href=\"/two\" style=\"position: absolute; left: 0; top: 0; width: 300px;"
                   " height: 80px; display: block\">to page two</a>"
                   "<p style=\"margin-top: 100px\">A short page: it fits on one sheet.</p>"
                   "</body></html>";
        } else if (path == "/protected") {
            const QByteArray expected = "Basic " + (kUser + ':' + kPassword).toBase64();
            if (header(request, "Authorization") == expected) {
                body = "<html><head><title>Title of protected</title></head>"
                       "<body>Signed in</body></html>";
            } else {
                status = "401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"" + kRealm + '"';
                body = "<html><head><title>Refused</title></head><body>No entry</body></html>";
            }
        } else if (path == "/words") {
            body = "<html><head><title>Words</title></head><body><p>The quick brown fox "
                   "jumps over the lazy dog.</p><p>A second fox hides here.</p></body></html>";
        } else if (path == "/fullscreen") {
            body = "<html><head><title>Full screen</title></head><body style=\"margin: 0\">"
                   "<button id=\"go\" style=\"position: absolute; left: 0; top: 0; width: "
                   "300px; height: 80px\" onclick=\"document.documentElement."
                   "requestFullscreen()\">full screen</button></body></html>";
        } else {
            status = "404 Not Found";
            body = "<html><head><title>Not found</title></head></html>";
        }
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\n" +
                      "Content-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QHash<QTcpSocket *, QByteArray> m_requests;
    QList<Held> m_held;
};

} // namespace orvana::test
