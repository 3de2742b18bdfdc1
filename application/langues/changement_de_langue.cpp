/*
 * Turns the ".lng" description beside the program into a module file name, a start language and a
 * list of offered languages, all in the constructor of the language change; refreshing and loading
 * the module come later, on request. The free functions create that object lazily and share three
 * globals under one mutex: the object, the parameters for creating it and the attached module.
 * Parameters therefore have to be set before the first call that creates it. The module is kept
 * apart from the object, so readers take a shared reference to it without creating a language
 * change.
 */
#include "application/langues/changement_de_langue.h"

#include "application/parametres/fichier_ini.h"

#include "foundation/crypto/empreintes.h"
#include "foundation/text/echappements.h"
#include "foundation/values/ligne_de_commande.h"
#include "foundation/values/texte_en_entier.h"
#include "platform/systeme/fichiers_systeme.h"
#include "platform/systeme/langues_icu.h"
#include "platform/dossiers/registre_sqlite.h"
#include "platform/systeme/version_fichier.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <mutex>
#include <optional>

namespace orvane {

namespace {

const QString kCleLocales = QStringLiteral("Software\\Orvane\\Locales");
constexpr uint32_t kRegDword = 4;
// The largest ".lng" file and ".md5" text read.
constexpr qint64 kTailleMaxLng = 1024 * 1024;
constexpr qint64 kTailleMaxMd5 = 4096;

// The items of a comma-separated list, a backslash escaping the next character.
QStringList DecouperListe(const QString& liste) {
  QStringList elements;
  QString courant;
  for (qsizetype i = 0; i < liste.size(); ++i) {
    const QChar c = liste.at(i);
    // A backslash that ends the list has nothing to escape and is kept as text. For example
    // "a\,b,c" gives "a,b" and "c".
    if (c == u'\\' && i + 1 < liste.size()) {
      courant += liste.at(++i);
    } else if (c == u',') {
      elements.append(courant);
      courant.clear();
    } else {
      courant += c;
    }
  }
  // The last item has no comma after it, so it is added here. An empty list thus gives one empty
  // item, not zero items.
  elements.append(courant);
  return elements;
}

// The conversion raises on text that is not a number, and the cast keeps the low 16 bits: "66572"
// (65536 + 1036) gives 1036.
uint16_t Langue(const QString& texte) { return static_cast<uint16_t>(TexteEnEntier32(texte.trimmed())); }

QString MajusculeInitiale(QString texte) {
  if (!texte.isEmpty()) texte[0] = texte.at(0).toUpper();
  return texte;
}

std::mutex g_verrou;
std::unique_ptr<TChangementDeLangue> g_changement;
std::optional<TypeParametresChangementDeLangue> g_parametres;
std::shared_ptr<const plateforme::TypeModuleRessources> g_module;

}  // namespace

TypeDefinitionLangue TypeDefinitionLangue::Create(uint16_t idLangue, uint16_t idLangueDemarrage) {
  TypeDefinitionLangue d;
  d.IdLangue = idLangue;
  d.IdLangueNeutre = plateforme::LangueNeutre(idLangue);
  d.Actif = idLangue == idLangueDemarrage;
  return d;
}

TypeFichierLng AnalyserFichierLng(const QByteArray& octets) {
  TypeFichierLng fichier;
  for (const TypeSectionIni& section : LireFichierIni(octets).Sections) {
    // This name is compared without regard to case, the "Module_" prefix with it. If several such
    // sections carry the key, the last one wins.
    if (section.Nom.compare(u"Configuration"_qs, Qt::CaseInsensitive) == 0 && section.Contient(u"CheminMiseAJour"_qs)) {
      fichier.CheminMiseAJour = section.Valeur(u"CheminMiseAJour"_qs);
    }
    if (section.Nom.startsWith(u"Module_"_qs, Qt::CaseSensitive)) {
      fichier.Modules.push_back(TypeSectionModuleLng{section.Nom, section.Valeur(u"Fichier"_qs),
                                                     section.Valeur(u"Langues"_qs),
                                                     section.Valeur(u"LangueParDefaut"_qs)});
    }
  }
  return fichier;
}

TypeParametresChangementDeLangue TypeParametresChangementDeLangue::DuProgramme() {
  TypeParametresChangementDeLangue p;
  p.Programme = QCoreApplication::applicationFilePath();
  uint32_t version[4] = {};
  plateforme::VersionIntegree(version);
  for (int i = 0; i < 4; ++i) p.VersionProgramme[i] = version[i];
  return p;
}

TChangementDeLangue::TChangementDeLangue(const TypeParametresChangementDeLangue& parametres) : FParametres(parametres) {
  const QFileInfo programme(parametres.Programme);
  const QDir dossier = programme.absoluteDir();
  // Unreadable (missing, not a regular file, too large): no module section.
  QByteArray octets;
  if (!plateforme::LireFichierRegulier(dossier.filePath(programme.completeBaseName() + u".lng"_qs), kTailleMaxLng,
                                       false, octets))
    octets.clear();
  const TypeFichierLng description = AnalyserFichierLng(octets);

  QString valeur;
  // Only the exact value "faux" turns the refresh off. The address then stays empty, which also
  // makes the choice below require a module file already on disk.
  const bool sansMiseAJour = TLigneDeCommande::ValeurParam(u"MettreAJourDll", valeur) && valeur == u"faux"_qs;
  if (!sansMiseAJour) FCheminMiseAJour = description.CheminMiseAJour;

  // Points into description.Modules, so description has to stay alive and unmodified until the
  // last use of choisie.
  const TypeSectionModuleLng* choisie = nullptr;
  for (const TypeSectionModuleLng& module : description.Modules) {
    if (module.Fichier.isEmpty()) continue;
    // With a refresh address the first section naming a file is taken even if that file is absent,
    // since it may still be downloaded. Without one, sections whose file is missing are passed
    // over.
    if (!FCheminMiseAJour.isEmpty() || QFileInfo::exists(dossier.filePath(module.Fichier))) {
      choisie = &module;
      break;
    }
  }
  if (!choisie) throw Exception(SModuleRessourceIntrouvable);
  FNomFichierDll = QDir::cleanPath(dossier.filePath(choisie->Fichier));

  QString locale;
  uint16_t registre = 0;
  // The first source that is present decides, and later ones are not read. A registry value of 0
  // also counts as present.
  if (TLigneDeCommande::ValeurParam(u"Locale", locale)) {
    FLangueDemarrage = Langue(locale);
  } else if (LireLangueRegistre(0, parametres.Programme, registre) ||
             LireLangueRegistre(1, parametres.Programme, registre)) {
    FLangueDemarrage = registre;
  } else if (!choisie->LangueParDefaut.trimmed().isEmpty()) {
    FLangueDemarrage = Langue(choisie->LangueParDefaut);
  }
  // 0 stands for no language chosen, and the process preferences are then left alone.
  if (FLangueDemarrage != 0) DefinirLanguesPrefereesProcessus({FLangueDemarrage});

  // Splitting an empty list would give one empty item, which the number conversion would refuse,
  // so a blank list is skipped and no language is offered.
  if (!choisie->Langues.trimmed().isEmpty()) {
    for (const QString& langue : DecouperListe(choisie->Langues))
      FDefinitionsLangues.push_back(TypeDefinitionLangue::Create(Langue(langue), FLangueDemarrage));
  }
  // This needs a second pass because the count covers the whole list. Each entry also counts
  // itself, so 1 means unique. If 1036 and 3084 have the same neutral language, both count 2 and
  // their names are requested with true as the second argument.
  for (TypeDefinitionLangue& d : FDefinitionsLangues) {
    int memeNeutre = 0;
    for (const TypeDefinitionLangue& autre : FDefinitionsLangues)
      memeNeutre += autre.IdLangueNeutre == d.IdLangueNeutre;
    d.SeuleLangueDeCetteLangueNeutre = memeNeutre == 1;
    d.Description = MajusculeInitiale(plateforme::NomNatifLangue(d.IdLangue, !d.SeuleLangueDeCetteLangueNeutre));
  }
}

bool TChangementDeLangue::MettreAJour(const QString& baseUrl) {
  if (!FParametres.Recuperateur) return false;
  // The file name is appended as is, so baseUrl has to end with its own separator.
  const QString adresse = baseUrl + QFileInfo(FNomFichierDll).fileName();
  const QUrl url(adresse, QUrl::StrictMode);
  // HTTPS only, and no credentials kept in the settings file.
  if (!url.isValid() || url.scheme() != u"https"_qs || url.host().isEmpty() || !url.userInfo().isEmpty()) return false;
  try {
    int statut = 0;
    QByteArray md5;
    if (!FParametres.Recuperateur->Recuperer(adresse + u".md5"_qs, kTailleMaxMd5, statut, md5) || statut != 200)
      return false;
    // Keeping the first 32 characters lets the text carry a file name after the digest. Both sides
    // are lowercased, so the case of the hexadecimal digits does not matter.
    const QString attendu = QString::fromLatin1(md5).trimmed().left(32).toLower();
    if (attendu.size() != 32) return false;
    QByteArray local;
    // A local file that already has the expected digest ends the work here with true, without
    // downloading the module.
    if (plateforme::LireFichierRegulier(FNomFichierDll, plateforme::kTailleMaxModuleRessources, false, local)) {
      const TypeEmpreinteMd5 empreinte = EmpreinteMd5(local.constData(), local.size());
      if (OctetsEnHexa(empreinte.data(), empreinte.size()).toLower() == attendu) return true;
    }
    QByteArray module;
    if (!FParametres.Recuperateur->Recuperer(adresse, plateforme::kTailleMaxModuleRessources, statut, module) ||
        statut != 200)
      return false;
    const TypeEmpreinteMd5 empreinte = EmpreinteMd5(module.constData(), module.size());
    // The check is made on the bytes in memory, before the replacement, so a truncated or
    // different download leaves the old file in place.
    if (OctetsEnHexa(empreinte.data(), empreinte.size()).toLower() != attendu) return false;
    // Written beside the old file, then renamed over it (over a link, not through it).
    return plateforme::RemplacerFichier(FNomFichierDll, module, 0644);
  } catch (const std::exception&) {
    return false;
  }
}

bool TChangementDeLangue::ChargerModuleDeRessources() {
  // The result is ignored on purpose: when the refresh fails, the module file already on disk is
  // still tried.
  if (!FCheminMiseAJour.isEmpty()) MettreAJour(FCheminMiseAJour);
  QString valeur;
  const bool sansVerification = TLigneDeCommande::ValeurParam(u"MettreAJourDll", valeur) && valeur == u"faux"_qs;
  // Read once: the version checked is the one of the bytes kept.
  auto module = std::make_shared<plateforme::TypeModuleRessources>();
  if (!plateforme::ChargerModuleRessources(FNomFichierDll, *module)) return false;
  if (!sansVerification) {
    constexpr std::array<uint32_t, 4> kNeutre = {1, 0, 0, 0};
    if (module->Version != kNeutre && module->Version != FParametres.VersionProgramme) return false;
  }
  // The lock is taken only now, so reading the file does not block readers. Every failure above
  // returns earlier and leaves the previously attached module in place. Holders of the old module
  // keep it through their own shared pointer.
  std::lock_guard verrou(g_verrou);
  g_module = std::move(module);
  return true;
}

TChangementDeLangue& ChangementDeLangue() {
  std::unique_lock verrou(g_verrou);
  if (!g_changement) {
    // The conditional yields a copy, not a reference to g_parametres, so the parameters stay valid
    // once the lock is released.
    const TypeParametresChangementDeLangue parametres =
        g_parametres ? *g_parametres : TypeParametresChangementDeLangue::DuProgramme();
    // The constructor reads files and the registry and may raise, so it runs unlocked. If another
    // caller created the object meanwhile, the test after relocking keeps that one and drops this
    // one. The returned reference holds until LibererChangementDeLangue.
    verrou.unlock();
    auto changement = std::make_unique<TChangementDeLangue>(parametres);
    verrou.lock();
    if (!g_changement) g_changement = std::move(changement);
  }
  return *g_changement;
}

void DefinirParametresChangementDeLangue(const TypeParametresChangementDeLangue& parametres) {
  // An object that already exists keeps its own copy of the earlier parameters.
  std::lock_guard verrou(g_verrou);
  g_parametres = parametres;
}

TypeDefinitionsLangues DefinitionsLangues() { return ChangementDeLangue().DefinitionsLangues(); }

bool ChargerModuleDeRessourcesParDefaut() {
  try {
    return ChangementDeLangue().ChargerModuleDeRessources();
  } catch (const std::exception&) {
    return false;
  }
}

std::shared_ptr<const plateforme::TypeModuleRessources> ModuleDeRessourcesAttache() {
  std::lock_guard verrou(g_verrou);
  return g_module;
}

void AttacherModuleDeRessources(std::shared_ptr<const plateforme::TypeModuleRessources> module) {
  std::lock_guard verrou(g_verrou);
  // After the swap the parameter holds the former module, which is released after the mutex is
  // unlocked.
  std::swap(g_module, module);
}

void LibererChangementDeLangue() {
  // Both locals are declared before the lock, so they are destroyed after it is released and no
  // destructor runs under the mutex. g_parametres is kept for the next creation.
  std::unique_ptr<TChangementDeLangue> changement;
  std::shared_ptr<const plateforme::TypeModuleRessources> module;
  std::lock_guard verrou(g_verrou);
  changement = std::move(g_changement);
  module = std::move(g_module);
}

bool EcrireLangueRegistre(int racine, const QString& nomProgramme, uint16_t idLangue) {
  const plateforme::TypeRuche ruche = racine == 0 ? plateforme::TypeRuche::Utilisateur : plateforme::TypeRuche::Machine;
  plateforme::TypeCleRegistrePossedee cle;
  if (!plateforme::CreerCleRegistre(ruche, kCleLocales, cle.Recevoir())) return false;
  QByteArray donnees(4, '\0');
  // Writes the value as four little-endian bytes, whatever the machine's byte order: 1036 (0x040C)
  // becomes 0C 04 00 00.
  for (int i = 0; i < 4; ++i) donnees[i] = static_cast<char>((uint32_t{idLangue} >> (8 * i)) & 0xFF);
  return plateforme::EcrireValeurRegistre(cle.Get(), nomProgramme, kRegDword, donnees);
}

bool LireLangueRegistre(int racine, const QString& nomProgramme, uint16_t& idLangue) {
  const plateforme::TypeRuche ruche = racine == 0 ? plateforme::TypeRuche::Utilisateur : plateforme::TypeRuche::Machine;
  plateforme::TypeCleRegistrePossedee cle;
  if (!plateforme::OuvrirCleRegistre(ruche, kCleLocales, cle.Recevoir())) return false;
  uint32_t type = 0;
  QByteArray donnees;
  // Any other type or size counts as no value, and idLangue is then left unchanged.
  if (!plateforme::LireValeurRegistre(cle.Get(), nomProgramme, type, donnees, 4) || type != kRegDword ||
      donnees.size() != 4)
    return false;
  const auto* o = reinterpret_cast<const unsigned char*>(donnees.constData());
  // Takes the two low bytes, 0x0C and 0x04 giving 1036; the two high bytes are ignored.
  idLangue = static_cast<uint16_t>(o[0] | o[1] << 8);
  return true;
}

}  // namespace orvane
