// The support web service's answers come from the network: whatever the
// body and the status, reading an upload's answer never raises, names the
// refused attachment in one bounded line or gives it a non-empty bounded
// name and identifier; reading the post's answer raises only the system's
// exception with a bounded message, and accepts only a 2xx status.
#include "assistance/gestion_contact_assistance.h"
#include "foundation/base/exceptions.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  if (size == 0) return 0;
  static const char* const kStatuts[] = {"200", "201", "206", "400", "500", "", "2xx"};
  const QString statut = QString::fromLatin1(kStatuts[data[0] % std::size(kStatuts)]);
  const QByteArray corps(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  constexpr qsizetype kLimite = 10000;

  const QString nom = u"a.zip"_qs;
  auto pj = TPieceJointeAssistance::CreerPieceJointeAvecFlux(nom, std::make_unique<QBuffer>());
  const std::optional<QString> refus = TGestionContactAssistance::LireReponseTeleversement(*pj, corps, statut);
  if (refus) {
    if (!refus->startsWith(u"\ta.zip : "_qs) || refus->size() > nom.size() + 4 + kLimite) __builtin_trap();
    if (!pj->Identifiant().isEmpty() || pj->NomFichier() != nom) __builtin_trap();
  } else if (!pj->Identifiant().isEmpty()) {
    if (pj->NomFichier().isEmpty() || pj->NomFichier().size() > kLimite || pj->Identifiant().size() > kLimite)
      __builtin_trap();
  } else if (pj->NomFichier() != nom) {
    __builtin_trap();
  }

  try {
    TGestionContactAssistance::LireReponsePost(corps, statut, u"Texte"_qs);
    if (statut.size() != 3 || !statut.startsWith(u'2')) __builtin_trap();
  } catch (const Exception& e) {
    if (e.Message().size() > kLimite + 200) __builtin_trap();
  }
  return 0;
}
