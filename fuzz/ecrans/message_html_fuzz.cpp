// Message texts reach the message frame from servers (error texts): the
// frame's HTML is built from four arbitrary texts (the input split at NUL
// bytes). Without the HTML option no tag of the texts survives: once the
// frame's own divisions and line breaks are taken out, no angle bracket is
// left. With it, the message goes in as it is and the others stay escaped.
#include "ui/forms/dialogues/cadre_ncheckbox.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

using namespace orvane;

namespace {

void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

// The HTML without the frame's own tags.
QString SansBalisesDuCadre(QString html) {
  for (const QString& balise : {u"<div style=\"font-weight: bold;\">"_qs, u"<div>"_qs, u"</div>"_qs, u"<br />"_qs})
    html.remove(balise);
  return html;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 20'000) return 0;
  const QList<QByteArray> parties =
      QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\0');
  std::array<QString, 4> textes;
  for (size_t n = 0; n < textes.size() && n < static_cast<size_t>(parties.size()); ++n)
    textes[n] = QString::fromUtf8(parties[static_cast<qsizetype>(n)]);

  const QString echappe = HtmlCadreNCheckBox(textes[0], textes[1], textes[2], textes[3], false);
  const QString reste = SansBalisesDuCadre(echappe);
  Verifier(!reste.contains(u'<') && !reste.contains(u'>') && !reste.contains(u'\r') && !reste.contains(u'\n'));
  Verifier(echappe.isEmpty() ==
           (textes[0].isEmpty() && textes[1].isEmpty() && textes[2].isEmpty() && textes[3].isEmpty()));

  // With the option only the message changes, and it goes in as it is.
  const QString html = HtmlCadreNCheckBox(textes[0], textes[1], textes[2], textes[3], true);
  if (!textes[1].isEmpty()) Verifier(html.contains(u"<div>"_qs + textes[1] + u"</div>"_qs));
  const QString sansMessage = HtmlCadreNCheckBox(textes[0], QString(), textes[2], textes[3], true);
  Verifier(!SansBalisesDuCadre(sansMessage).contains(u'<'));
  return 0;
}
