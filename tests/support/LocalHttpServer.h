#pragma once

// A small HTTP server on 127.0.0.1 for the tests that run the real engine: /one, /two and
// /three with known titles and links at fixed places; /short, a page that fits on one
// printed sheet; /slow never answers.
#include <QHash>
#include <QPoint>
#include <QTcpServer>
#include <QTcpSocket>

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
<div style="height: 3000px"></div>
<p id="end">end</p>
)";
inline const QPoint kNextLink(150, 40);
inline const QPoint kBlankLink(150, 140);
inline const QPoint kAnchorLink(150, 240);

/// Serves /one, /two and /three with known titles, /short with a few lines; /slow never
/// answers.
class TinyHttpServer : public QTcpServer
{
public:
    TinyHttpServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_requests[socket] += socket->readAll();
                    if (m_requests[socket].contains("\r\n\r\n"))
                        answer(socket, m_requests.take(socket).split(' ').value(1));
                });
        });
    }

    static QString title(const QByteArray &path) { return "Title of " + path.mid(1); }

private:
    void answer(QTcpSocket *socket, const QByteArray &path)
    {
        if (path == "/slow")
            return; // keeps the load running until the test stops it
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
};

} // namespace orvana::test
