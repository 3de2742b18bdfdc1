#include "testing/serveur_essai/defauts_serveur_essai.h"

#include <array>

namespace orvane::test {

namespace {

constexpr std::array<const char16_t*, 4> kNoms = {u"fermeture-acceptation", u"entete-incorrecte", u"trames-coupees",
                                                  u"trames-groupees"};

}  // namespace

bool DefautDeNom(const QString& nom, TypeDefautServeurEssai& defaut) {
  for (size_t i = 0; i < kNoms.size(); ++i) {
    if (nom == QString::fromUtf16(kNoms[i])) {
      defaut = static_cast<TypeDefautServeurEssai>(i);
      return true;
    }
  }
  return false;
}

QStringList NomsDefautsServeurEssai() {
  QStringList noms;
  for (const char16_t* nom : kNoms) noms << QString::fromUtf16(nom);
  return noms;
}

bool TDefautsServeurEssai::Ajouter(const QString& nom) {
  TypeDefautServeurEssai defaut{};
  if (!DefautDeNom(nom, defaut)) return false;
  Ajouter(defaut);
  return true;
}

}  // namespace orvane::test
