/*
 * Reads theme descriptions and keeps the one in force. Loading fetches the bytes of a resource or
 * file, then parsing lays the members found over a copy of the light theme; a refusal leaves
 * through one exception that names the source. Activation copies a description into a global and
 * passes it to the hook. Until then, the active theme is a built-in one chosen by the options.
 */
#include "application/skin/description_theme.h"

#include "application/parametres/options_orvane.h"
#include "foundation/base/erreurs_systeme.h"
#include "platform/systeme/fichiers_systeme.h"
#include "serialisation/xml/utilitaire_json.h"

#include <QFile>

namespace orvane {

OV_TEXTE_RESSOURCE(SThemeNonObjet, "la description n'est pas un objet JSON");
OV_TEXTE_RESSOURCE(SThemeMembreIncorrect, "valeur incorrecte du membre « %s »");
OV_TEXTE_RESSOURCE(SThemeCouleurIncorrecte, "couleur incorrecte pour « %s » (attendu : #RRGGBB)");
OV_TEXTE_RESSOURCE(SThemeMetriqueIncorrecte, "métrique incorrecte pour « %s » (attendu : un entier de 0 à 256)");

namespace {

constexpr qint64 kTailleMaxDescription = 64 * 1024;
constexpr int32_t kMetriqueMax = 256;

// Indexed by TypeMetriqueSysteme: the names must stay in the order of the enumeration, or a value
// read would land in another metric.
const char* const kNomsMetriques[kNombreMetriquesSysteme] = {"SM_CXVSCROLL",   "SM_CYHSCROLL",   "SM_CYMENUCHECK",
                                                             "SM_CXDOUBLECLK", "SM_CYDOUBLECLK", "SM_CXCURSOR",
                                                             "SM_CXBORDER",    "SM_CXICON"};

// Colours are placed by system number and written as #RRGGBB, not in TColor's byte order: entry
// 13, clHighlight, is 0x0078D7. Metrics follow the order of TypeMetriqueSysteme.
TDescriptionTheme CreerDefaut() {
  TDescriptionTheme d;
  d.Nom = u"THEME_OV"_qs;
  d.CouleursSysteme = {0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
                       0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0,
                       0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
                       0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0};
  d.Metriques = {17, 17, 15, 4, 4, 32, 1, 32};
  return d;
}

[[noreturn]] void Refuser(const QString& nom, const QString& raison) {
  throw EChargementTheme(SThemeIllisible, {nom, raison});
}

// Takes exactly "#" and six digits of either case, each digit pushing the earlier ones four bits
// left. After a false return rgb may hold part of the value and must not be used.
bool LireCouleur(const std::string& texte, uint32_t& rgb) {
  if (texte.size() != 7 || texte[0] != '#') return false;
  rgb = 0;
  for (size_t i = 1; i < texte.size(); ++i) {
    const char c = texte[i];
    uint32_t chiffre;
    if (c >= '0' && c <= '9')
      chiffre = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      chiffre = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      chiffre = static_cast<uint32_t>(c - 'A' + 10);
    else
      return false;
    rgb = (rgb << 4) | chiffre;
  }
  return true;
}

// Null when the member is absent. The pointer leads into objet, so it must not outlive the parsed
// text.
const TJSONValue* Membre(const TJSONValue& objet, const char* nom) {
  const auto trouve = objet.find(nom);
  return trouve == objet.end() ? nullptr : &*trouve;
}

// Null while no theme is activated; otherwise it points to the copy below, so the caller's
// description may be destroyed after activation.
const TDescriptionTheme* gThemeActif = nullptr;
TDescriptionTheme gThemeActifValeur;
TActivationTheme gActivation = nullptr;

}  // namespace

// Uses just the low byte, so a plain RGB colour is not refused: its red component would be taken
// as the number.
uint32_t TDescriptionTheme::CouleurSysteme(TColor couleur) const {
  const int32_t indice = IndiceCouleurSysteme(couleur);
  return indice < kNombreCouleursSysteme ? CouleursSysteme[static_cast<size_t>(indice)] : 0;
}

const TDescriptionTheme& DescriptionThemeParDefaut() {
  static const TDescriptionTheme defaut = CreerDefaut();
  return defaut;
}

TDescriptionTheme LireDescriptionTheme(const QByteArray& texte, const QString& nom) {
  QString raison;
  const std::unique_ptr<TJSONObject> lu = TJSONUtilitaire::Parse(QString::fromUtf8(texte), &raison);
  if (!lu) Refuser(nom, raison.isEmpty() ? SThemeNonObjet.Charger() : raison);
  const TJSONObject& racine = *lu;
  // Starting from the light theme gives each absent member its default. The name starts as the
  // source's and is replaced when the text has "nom".
  TDescriptionTheme theme = DescriptionThemeParDefaut();
  theme.Nom = nom;
  if (const TJSONValue* m = Membre(racine, "nom")) {
    if (!m->is_string()) Refuser(nom, Format(SThemeMembreIncorrect, {u"nom"_qs}));
    theme.Nom = QString::fromStdString(m->get<std::string>());
  }
  if (const TJSONValue* m = Membre(racine, "sombre")) {
    if (!m->is_boolean()) Refuser(nom, Format(SThemeMembreIncorrect, {u"sombre"_qs}));
    theme.Sombre = m->get<bool>();
  }
  if (const TJSONValue* couleurs = Membre(racine, "couleurs")) {
    if (!couleurs->is_object()) Refuser(nom, Format(SThemeMembreIncorrect, {u"couleurs"_qs}));
    // Walks the known colours rather than the members of the text, which is how unknown names are
    // passed over without an error.
    for (int32_t i = 0; i < kNombreCouleursSysteme; ++i) {
      const QString cle = ColorToString(kSystemeCouleur | i);
      if (!cle.startsWith(u"cl")) continue;  // number 25 has no colour
      const TJSONValue* valeur = Membre(*couleurs, cle.toStdString().c_str());
      if (!valeur) continue;
      uint32_t rgb = 0;
      if (!valeur->is_string() || !LireCouleur(valeur->get<std::string>(), rgb))
        Refuser(nom, Format(SThemeCouleurIncorrecte, {cle}));
      theme.CouleursSysteme[static_cast<size_t>(i)] = rgb;
    }
  }
  if (const TJSONValue* metriques = Membre(racine, "metriques")) {
    if (!metriques->is_object()) Refuser(nom, Format(SThemeMembreIncorrect, {u"metriques"_qs}));
    for (int32_t i = 0; i < kNombreMetriquesSysteme; ++i) {
      const TJSONValue* valeur = Membre(*metriques, kNomsMetriques[i]);
      if (!valeur) continue;
      // The range is tested on 64 bits, before the narrowing to int32_t, so a huge number is
      // refused instead of wrapping into the range.
      if (!valeur->is_number_integer() || valeur->get<int64_t>() < 0 || valeur->get<int64_t>() > kMetriqueMax)
        Refuser(nom, Format(SThemeMetriqueIncorrecte, {QString::fromLatin1(kNomsMetriques[i])}));
      theme.Metriques[static_cast<size_t>(i)] = static_cast<int32_t>(valeur->get<int64_t>());
    }
  }
  return theme;
}

TDescriptionTheme ChargerDescriptionTheme(const QString& chemin) {
  QByteArray octets;
  // The ":/" prefix marks a Qt resource, which QFile can open but a system file call cannot.
  if (chemin.startsWith(u":/")) {
    QFile ressource(chemin);
    if (!ressource.open(QIODevice::ReadOnly) || ressource.size() > kTailleMaxDescription)
      Refuser(chemin, ressource.errorString());
    octets = ressource.readAll();
  } else if (chemin.isEmpty() || !plateforme::LireFichierRegulier(chemin, kTailleMaxDescription, false, octets)) {
    Refuser(chemin, TexteSysteme(DerniereErreurSysteme()));
  }
  return LireDescriptionTheme(octets, chemin);
}

// An activated theme comes first, then the light one unless the options ask for dark. The dark
// resource is loaded at the first need and kept; if loading raises, the static stays uninitialised
// and the next call tries again.
const TDescriptionTheme& ThemeActif() {
  if (gThemeActif) return *gThemeActif;
  if (!OptionsLibrairies().GestionThemesVCL.ModeSombre) return DescriptionThemeParDefaut();
  static const TDescriptionTheme sombre = ChargerDescriptionTheme(QString::fromUtf16(kRessourceThemeSombre));
  return sombre;
}

// The copy is stored before the hook runs, so ThemeActif called from the hook already answers the
// new theme. References obtained from an earlier activation see the new values too, since they
// share the same global.
void ActiverTheme(const TDescriptionTheme& theme) {
  gThemeActifValeur = theme;
  gThemeActif = &gThemeActifValeur;
  if (gActivation) gActivation(gThemeActifValeur);
}

void OublierThemeActif() { gThemeActif = nullptr; }

// Setting the hook does not call it for a theme already active; null removes it.
void FixerActivationTheme(TActivationTheme activation) { gActivation = activation; }

}  // namespace orvane
