// Python's standard e-mail parser as an independent reader of the mails
// that the console writes: the message's type, its decoded headers, each
// leaf part's type, file name and decoded bytes, and the defects found.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace orvane::test {

// {"type", "entetes": {name: decoded value, absent ones left out},
//  "parties": [{"type", "nom", "octets" (Base64)}], "defauts"}; empty when
// the parser could not run.
inline QJsonObject AnalyserCourrierAvecPython(const QString& message) {
  static constexpr char kScript[] = R"(
import base64, email, email.policy, json, sys
m = email.message_from_bytes(sys.stdin.buffer.read(), policy=email.policy.default)
noms = ["Subject", "From", "Reply-To", "Sender", "To", "Cc", "Bcc", "Date", "Message-ID", "X-Mailer", "X-Suivi"]
entetes = {n: str(m[n]) for n in noms if m[n] is not None}
parties = [{"type": p.get_content_type(), "nom": p.get_filename() or "",
            "octets": base64.b64encode(p.get_payload(decode=True) or b"").decode()}
           for p in m.walk() if not p.is_multipart()]
defauts = sum(len(p.defects) for p in m.walk())
print(json.dumps({"type": m.get_content_type(), "entetes": entetes, "parties": parties, "defauts": defauts}))
)";
  QProcess python;
  python.start(QStandardPaths::findExecutable(u"python3"_qs), {u"-c"_qs, QString::fromLatin1(kScript)});
  if (!python.waitForStarted(10'000)) return {};
  python.write(message.toUtf8());
  python.closeWriteChannel();
  if (!python.waitForFinished(30'000)) {
    python.kill();
    python.waitForFinished(5'000);
    return {};
  }
  return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

}  // namespace orvane::test
