// Resource texts: every user-visible text of the system (error messages,
// captions) is declared once as a resource text with its French default and
// loaded at the moment it is used, so that the current language applies.
// The translation layer installs a hook that answers the translated text;
// without it, or when it has no translation, the French text is used.
//
//   OV_TEXTE_RESSOURCE(SClasseNonRecensee, "Classe non recensée %s");
//   throw Exception(SClasseNonRecensee, {nom});
//
// A text's key is its unit, an underscore and its name: the unit is the name
// of the declaring file without folder and extension ("flux_texte" gives
// "flux_texte_SErreurLectureFlux"), or the one given to
// OV_TEXTE_RESSOURCE_UNITE. Keys are unique program-wide: the build's
// catalogue of texts refuses a key declared twice.
#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

namespace orvane {

// A translatable text: its name, its French default in UTF-8 and its key
// (unit, underscore, name), the key of translation dictionaries.
struct TexteRessource {
  const char* identifiant;
  const char* francais;
  const char* cle = identifiant;

  // The text in the current language, looked up through the installed hook.
  QString Charger() const;
  // The French default, whatever the hook says.
  QString Francais() const { return QString::fromUtf8(francais); }
  // The key as text.
  QString Cle() const { return QString::fromLatin1(cle); }
};

// Answers the text of a resource in the current language, or a null QString
// when it has none (the French default is then used).
using CrochetTextesRessources = QString (*)(const TexteRessource&);

// Installs the hook for every later load (nullptr removes it); returns the
// previous hook. Thread-safe; loads already made are not revisited.
CrochetTextesRessources InstallerCrochetTextesRessources(CrochetTextesRessources crochet);

namespace detail_textes {

// The unit of a source file name: after the last slash, before the first dot.
constexpr std::string_view UniteDeFichier(std::string_view fichier) {
  const size_t barre = fichier.find_last_of("/\\");
  if (barre != std::string_view::npos) fichier.remove_prefix(barre + 1);
  return fichier.substr(0, fichier.find('.'));
}

// The key's characters and its terminating zero.
template <size_t N>
struct CleTexte {
  char caracteres[N]{};
};

constexpr size_t TailleCle(std::string_view fichier, std::string_view nom) {
  return UniteDeFichier(fichier).size() + 1 + nom.size() + 1;
}

template <size_t N>
constexpr CleTexte<N> ConstruireCle(std::string_view fichier, std::string_view nom) {
  CleTexte<N> cle;
  const std::string_view unite = UniteDeFichier(fichier);
  size_t i = 0;
  for (char c : unite) cle.caracteres[i++] = c;
  cle.caracteres[i++] = '_';
  for (char c : nom) cle.caracteres[i++] = c;
  return cle;
}

}  // namespace detail_textes

}  // namespace orvane

// The key's characters live in a companion constant named after the text.
#define OV_TEXTE_RESSOURCE(nom, texte) OV_TEXTE_RESSOURCE_NOMME(nom, nom, texte)

// A text whose C++ name differs from its name in the key, for a text that
// another header of the program also names: every text of a header is one
// inline variable of the whole program, so two headers declaring the same
// name would share one of the two texts.
//   OV_TEXTE_RESSOURCE_NOMME(SColonneNomRecherche, SColonneNom, "Nom :");
//   ...SColonneNomRecherche.Charger()   // key "<unit of the file>_SColonneNom"
#define OV_TEXTE_RESSOURCE_NOMME(variable, nom, texte)                                                            \
  inline constexpr auto variable##_Cle_ =                                                                         \
      ::orvane::detail_textes::ConstruireCle<::orvane::detail_textes::TailleCle(__FILE__, #nom)>(__FILE__, #nom); \
  inline constexpr ::orvane::TexteRessource variable { #nom, texte, variable##_Cle_.caracteres }

// A text whose unit is named explicitly (keys that language modules know by
// name): its key is unite, an underscore and nom.
#define OV_TEXTE_RESSOURCE_UNITE(unite, nom, texte) \
  inline constexpr ::orvane::TexteRessource unite##_##nom { #nom, texte, #unite "_" #nom }
