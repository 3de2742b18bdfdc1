/*
 * Turns a configuration request into one line of text and back, then checks a decoded request
 * against the limits of the machine. The encoder writes the fields in a fixed order and the
 * decoder reads them by position, so the two lists and the field count must change together.
 * Decoding settles only the form of the fields; the validation that follows judges paths, URL,
 * host name and quoting, and its path checks query the file system. A refusal at either stage is
 * an exception, so no partly checked value is returned.
 */
#include "application/config_systeme/param_config_admin_windows.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/services_systeme/gestionnaire_services.h"
#include "foundation/text/chaines.h"
#include "platform/systeme/arguments_processus.h"
#include "platform/dossiers/dossiers_xdg.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>

namespace orvane {

namespace {

constexpr QChar kSeparateur = u';';
constexpr QChar kEchappement = u'\\';
constexpr char16_t kEntete[] = u"CAW3";
// Must equal the number of entries in the encoder's list; the decoder's highest index, 19, relies
// on it.
constexpr qsizetype kNombreChamps = 20;

// Indexed by the enumeration's value, so the order must follow it. These names are also what the
// text carries: renaming one makes texts written with the old name decode as GASW_Aucune.
constexpr std::array<const char16_t*, 7> kNomsActions = {u"GASW_Aucune",
                                                         u"GASW_Creation",
                                                         u"GASW_CreationDemarrage",
                                                         u"GASW_Suppression",
                                                         u"GASW_SuppressionServicesWindowsOrvane",
                                                         u"GASW_Demarrage",
                                                         u"GASW_Arret"};

QString TexteBooleen(bool b) { return b ? u"-1"_qs : u"0"_qs; }

// A number (0 false, any other true) or True/False in any letter case.
bool LireBooleen(const QString& texte) {
  if (texte.compare(u"true", Qt::CaseInsensitive) == 0) return true;
  if (texte.compare(u"false", Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const qlonglong n = texte.toLongLong(&ok);
  // toLongLong accepts surrounding white space, so " 1" needs its own refusal. The emptiness test
  // precedes front() and back(), which require a character.
  if (!ok || texte.isEmpty() || texte.front().isSpace() || texte.back().isSpace())
    throw EConvertError(Format(SValeurBooleenneIncorrecte, {texte}));
  return n != 0;
}

// One or more hexadecimal digits; the value must be a set of the two tabs.
TypeAffichagesConfigAdminWindows LireAffichages(const QString& texte) {
  static const QRegularExpression kHexa(u"^[0-9A-Fa-f]+$"_qs);
  if (!kHexa.match(texte).hasMatch()) throw EConvertError(Format(SValeurEntiereIncorrecte, {texte}));
  // Skips leading zeros but keeps the last character: "003" leaves "3" and "00" leaves "0".
  qsizetype debut = 0;
  while (debut < texte.size() - 1 && texte[debut] == u'0') ++debut;
  // Two significant digits make at least 0x10, already above kAffichagesTous. Refusing them here
  // also keeps a very long number from reaching toInt and overflowing.
  if (texte.size() - debut > 1) throw Exception(SParametreIncorrect);
  const int valeur = texte.mid(debut).toInt(nullptr, 16);
  if (valeur > kAffichagesTous) throw Exception(SParametreIncorrect);
  return static_cast<TypeAffichagesConfigAdminWindows>(valeur);
}

[[noreturn]] void Refuser() { throw Exception(SParametreIncorrect); }

bool ContientCaractereInterdit(const QString& texte) {
  for (const QChar c : texte)
    if (c == u'"' || c.category() == QChar::Other_Control) return true;
  return false;
}

// Absolute, with no "." or ".." part, no doubled or trailing separator.
bool CheminPropre(const QString& chemin) { return chemin.startsWith(u'/') && QDir::cleanPath(chemin) == chemin; }

// Compares text only, so the path must already be clean. The separator added to the root keeps
// "/opt/app2" from counting as below "/opt/app", and the size test excludes the root itself. An
// empty root contains nothing.
bool EstSous(const QString& chemin, const QString& racine) {
  const QString r = QDir::cleanPath(racine);
  return r.startsWith(u'/') && chemin.startsWith(r == u"/" ? r : r + u'/') && chemin.size() > r.size() + 1;
}

// Each part of the path below the root, when it exists, is no link.
bool SansLienSous(const QString& chemin, const QString& racine) {
  QString partiel = QDir::cleanPath(racine);
  // Cuts the root off by its length, so the path must be known to start with it. For root "/srv/x"
  // and path "/srv/x/a/b", the loop tests "/srv/x/a", then "/srv/x/a/b"; a path equal to the root
  // has no part to test.
  const QStringList parties = chemin.mid(partiel.size()).split(u'/', Qt::SkipEmptyParts);
  for (const QString& partie : parties) {
    partiel += u'/' + partie;
    if (QFileInfo(partiel).isSymLink()) return false;
  }
  return true;
}

// Owned by the expected owner and writable by it alone.
bool ProtegeEnEcriture(const QFileInfo& info, uint32_t proprietaire) {
  if (info.ownerId() != proprietaire) return false;
  const QFile::Permissions p = info.permissions();
  // The owner's own write permission does not matter: mode 0755 passes, 0775 does not.
  return !(p & (QFile::WriteGroup | QFile::WriteOther));
}

bool ExecutableSur(const QString& chemin, const TypeContraintesParamConfigAdminWindows& c) {
  if (!CheminPropre(chemin) || !EstSous(chemin, c.DossierInstallation)) return false;
  // Comes before the QFileInfo tests because those follow links: isFile() and the owner would
  // describe the target, not the link.
  if (!SansLienSous(chemin, c.DossierInstallation)) return false;
  const QFileInfo fichier(chemin);
  if (!fichier.isFile() || !ProtegeEnEcriture(fichier, c.ProprietaireAttendu)) return false;
  const QString installation = QDir::cleanPath(c.DossierInstallation);
  // Climbs from the file's folder up to and including the installation folder, since whoever can
  // write to a folder can replace what it holds. For "/opt/app/bin/svc" it checks "/opt/app/bin",
  // then "/opt/app". The parent of "/" is "/" itself, hence the explicit stop.
  for (QString dossier = fichier.path(); dossier.size() >= installation.size(); dossier = QFileInfo(dossier).path()) {
    if (!ProtegeEnEcriture(QFileInfo(dossier), c.ProprietaireAttendu)) return false;
    if (dossier == installation || dossier == u"/") break;
  }
  return true;
}

bool UrlAcceptable(const QString& url) {
  // A scheme, a host (a name, an address, "+" or "*"), an optional port and
  // a path that ends with "/".
  static const QRegularExpression kPrefixe(
      u"^https?://(\\+|\\*|[A-Za-z0-9.-]+|\\[[0-9A-Fa-f:.]+\\])(:([0-9]{1,5}))?(/[A-Za-z0-9._~!$&'()*+,;=:@%/-]*)?$"_qs,
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = kPrefixe.match(url);
  if (!m.hasMatch() || !url.endsWith(u'/')) return false;
  // Five digits also fit 70000, so the port's value is compared with the highest TCP port.
  return m.captured(3).isEmpty() || m.captured(3).toInt() <= 65535;
}

bool HoteAcceptable(const QString& hote) {
  const QString h = hote.trimmed();
  if (h.isEmpty()) return true;
  if (h.size() > 253) return false;
  // A DNS label has 1 to 63 characters (1 + 61 + 1) with no hyphen at either end. Two dots in a
  // row produce an empty label, which fails.
  static const QRegularExpression kEtiquette(u"^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"_qs);
  const QStringList etiquettes = h.split(u'.');
  for (const QString& e : etiquettes)
    if (!kEtiquette.match(e).hasMatch()) return false;
  return true;
}

}  // namespace

QString NomGenreActionServiceWindows(TypeGenreActionServiceWindows action) {
  // A value cast from outside the enumeration gives an empty name rather than a read past the
  // table; decoding that name yields GASW_Aucune.
  if (action >= kNomsActions.size()) return QString();
  return QString::fromUtf16(kNomsActions[action]);
}

TypeGenreActionServiceWindows GenreActionServiceWindowsDeNom(const QString& nom) {
  for (size_t i = 0; i < kNomsActions.size(); ++i)
    if (nom == QStringView(kNomsActions[i])) return static_cast<TypeGenreActionServiceWindows>(i);
  return GASW_Aucune;
}

QString EncoderParamConfigAdminWindows(const TypeParamConfigAdminWindows& p) {
  const TypeParamGestionServiceWindows& s = p.ServiceWindows;
  // The order here is the format. The dependencies are joined first and the result is joined again
  // as one field, so the separators between them are escaped a second time and do not split the
  // outer text.
  const QStringList champs = {
      QString::fromUtf16(kEntete),
      TexteBooleen(p.ModeSilencieux),
      TexteBooleen(p.SansMessageReussite),
      QString::number(p.Affichages, 16).toUpper().rightJustified(2, u'0'),
      p.Titre,
      TexteBooleen(p.SignalementSvcMiseAJour),
      p.DossierConfig,
      TexteBooleen(p.ChangerConfigHttpSysteme),
      p.UrlAReserver,
      p.FiltreReservations,
      p.HotePourLiaisonSni,
      NomGenreActionServiceWindows(s.Action),
      s.NomApplication,
      s.Identifiant,
      s.Titre,
      s.Description,
      s.Executable,
      s.LigneDeCommande,
      s.CritereTitre,
      JoindreAvecEchappement(s.Dependances, kSeparateur, kEchappement),
  };
  return JoindreAvecEchappement(champs, kSeparateur, kEchappement);
}

TypeParamConfigAdminWindows DecoderParamConfigAdminWindows(const QString& texte) {
  const QStringList c = DecouperAvecEchappement(texte, kSeparateur, kEchappement);
  // The count is tested first: c[0] and every index below depend on it.
  if (c.size() != kNombreChamps || c[0] != QStringView(kEntete)) Refuser();
  TypeParamConfigAdminWindows p;
  p.ModeSilencieux = LireBooleen(c[1]);
  p.SansMessageReussite = LireBooleen(c[2]);
  p.Affichages = LireAffichages(c[3]);
  p.Titre = c[4];
  p.SignalementSvcMiseAJour = LireBooleen(c[5]);
  p.DossierConfig = c[6];
  p.ChangerConfigHttpSysteme = LireBooleen(c[7]);
  p.UrlAReserver = c[8];
  p.FiltreReservations = c[9];
  p.HotePourLiaisonSni = c[10];
  TypeParamGestionServiceWindows& s = p.ServiceWindows;
  s.Action = GenreActionServiceWindowsDeNom(c[11]);
  s.NomApplication = c[12];
  s.Identifiant = c[13];
  s.Titre = c[14];
  s.Description = c[15];
  s.Executable = c[16];
  s.LigneDeCommande = c[17];
  s.CritereTitre = c[18];
  // The first split has already removed the outer escaping, so this one finds the separators
  // between the dependencies.
  s.Dependances = DecouperAvecEchappement(c[19], kSeparateur, kEchappement);
  return p;
}

TypeContraintesParamConfigAdminWindows ContraintesParamConfigAdminWindows() {
  TypeContraintesParamConfigAdminWindows c;
  c.RacineDonnees = plateforme::DossierDonneesMachine() + u'/' + QString::fromUtf16(plateforme::kDossierFabricant);
  std::string executable;
  // When the program's path cannot be read, the folder stays empty and validation then refuses any
  // request that names an executable.
  if (plateforme::CheminExecutable(executable))
    c.DossierInstallation = QFileInfo(QString::fromLocal8Bit(executable)).path();
  c.ProprietaireAttendu = 0;
  return c;
}

void ValiderParamConfigAdminWindows(const TypeParamConfigAdminWindows& p,
                                    const TypeContraintesParamConfigAdminWindows& contraintes) {
  const TypeParamGestionServiceWindows& s = p.ServiceWindows;
  // A new text field must be added to this list to be checked. LigneDeCommande is absent because
  // its double quotes have a meaning.
  for (const QString* texte :
       {&p.Titre, &p.FiltreReservations, &p.HotePourLiaisonSni, &p.DossierConfig, &p.UrlAReserver, &s.NomApplication,
        &s.Identifiant, &s.Titre, &s.Description, &s.Executable, &s.CritereTitre})
    if (ContientCaractereInterdit(*texte)) Refuser();
  // The servers' command lines group an argument between double quotes (the
  // server's key); they are taken apart without a shell, so only control
  // characters and unbalanced quotes are refused.
  QStringList arguments;
  if (!TServiceControlManager::DecouperParametres(s.LigneDeCommande, arguments)) Refuser();
  for (const QString& d : s.Dependances)
    if (d.isEmpty() || ContientCaractereInterdit(d)) Refuser();

  if (!p.DossierConfig.isEmpty()) {
    // The start-up chain names folders with a final separator.
    QString dossier = p.DossierConfig;
    // Only a copy is shortened, and by one separator: "/srv/x/" is checked as "/srv/x", while
    // "/srv/x//" still ends with "/" and is refused. The caller's field keeps its final separator.
    if (dossier.size() > 1 && dossier.endsWith(u'/')) dossier.chop(1);
    const QString racine = QDir::cleanPath(contraintes.RacineDonnees);
    // EstSous excludes the root, so equality lets it through separately. SansLienSous comes last
    // because it relies on the path starting with the root.
    if (contraintes.RacineDonnees.isEmpty() || !CheminPropre(dossier) ||
        (dossier != racine && !EstSous(dossier, racine)) || !SansLienSous(dossier, racine))
      Refuser();
  }
  if (!s.Executable.isEmpty()) {
    if (contraintes.DossierInstallation.isEmpty() || !ExecutableSur(s.Executable, contraintes)) Refuser();
  }
  if (!p.UrlAReserver.isEmpty() && !UrlAcceptable(p.UrlAReserver)) Refuser();
  if (!HoteAcceptable(p.HotePourLiaisonSni)) Refuser();
}

TypeParamConfigAdminWindows LireParamConfigAdminWindowsEleve(
    const QString& texte, const TypeContraintesParamConfigAdminWindows& contraintes) {
  // Checked before decoding, so that an oversized text is never split: 16384 units pass, 16385 do
  // not.
  if (texte.size() > kTailleMaxParamConfigAdminWindows) Refuser();
  TypeParamConfigAdminWindows p = DecoderParamConfigAdminWindows(texte);
  ValiderParamConfigAdminWindows(p, contraintes);
  return p;
}

}  // namespace orvane
