/*
 * Stores the update client's parameters as attributes of one XML element and builds the identity
 * block presented to the update service. At start-up ParamClientSvcMajInitial lays the stored
 * values over the defaults, and saves the result if the element was missing or partly unreadable.
 * ConstruireIdentiteSvcMaj combines application, launch and process facts;
 * RafraichirOptionsInfoMaj must then run to put the options and hour into that block. The code
 * tables are indexed directly by enumeration values, so their order has to follow the
 * enumerations.
 */
#include "update/parametres_client_svc_maj.h"

#include "foundation/systeme/chemins.h"
#include "foundation/systeme/fichiers.h"
#include "platform/systeme/arguments_processus.h"
#include "platform/systeme/fichiers_systeme.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(lcParamClientSvcMaj, "orvane.update.parametres")

constexpr char16_t kAttributMajAutomatique[] = u"MajAutomatique";
constexpr char16_t kAttributMajHeureFixe[] = u"MajHeureFixe";
constexpr char16_t kAttributMajDerniereVersion[] = u"MajDerniereVersion";
constexpr char16_t kAttributHeureMaj[] = u"HeureMaj";
constexpr char16_t kAttributMajDemarrage[] = u"MajDemarrage";

// The option attributes, in the order of the enumeration.
constexpr std::array<std::pair<const char16_t*, TypeOptionSvcMaj>, 3> kAttributsOptions = {{
    {kAttributMajAutomatique, TypeOptionSvcMaj::osmMajAutomatique},
    {kAttributMajHeureFixe, TypeOptionSvcMaj::osmMajHeureFixe},
    {kAttributMajDerniereVersion, TypeOptionSvcMaj::osmDerniereVersion},
}};

// The position is the numeric value of TypeProduitOrvane: value 2 gives VELMO. Inserting or
// removing an entry in the middle would shift the codes after it.
constexpr std::array<const char16_t*, 17> kCodesProduits = {u"",
                                                            u"TREMLINE",
                                                            u"VELMO",
                                                            u"BRL",
                                                            u"SVK",
                                                            u"BASEUTILISATEUR",
                                                            u"CSTEST",
                                                            u"PROTECTION",
                                                            u"OUTIL",
                                                            u"CONSOLEHEBSVK",
                                                            u"CONSOLEHEBBRL",
                                                            u"BRLPRIM",
                                                            u"CONSOLEHEBBRLPRIM",
                                                            u"CONNECTEURSAVBASECLIENT",
                                                            u"ANONYMISATEUR",
                                                            u"INSTALLATEUROV",
                                                            u"CONSOLEHEBVELMO"};

// Indexed by TypePlateforme, and also walked in full by ConstruireIdentiteSvcMaj, so the order
// here is the order of IdsProduit as well.
constexpr std::array<const char16_t*, 4> kSuffixesPlateformes = {u"", u"_win64", u"_osx32", u"_osx64"};

// Indexed by TypeGenreApplicationOrvane: value 7 gives adminserveur and value 16 gives data. An
// entry that is no longer needed must keep its place.
constexpr std::array<const char16_t*, 17> kCodesGenres = {
    u"monoposte",   u"client",     u"serveur",         u"relais",
    u"net",         u"controleur", u"serviceweb",      u"adminserveur",
    u"adminrelais", u"adminnet",   u"admincontroleur", u"adminserviceweb",
    u"dalvet",      u"",           u"surveillant",     u"admindata",
    u"data"};

// One bound check is enough: a negative enumeration value cast to size_t becomes huge and also
// yields an empty string.
template <size_t N>
QString Code(const std::array<const char16_t*, N>& table, size_t i) {
  return i < N ? QString::fromUtf16(table[i]) : QString();
}

// True is written as -1, which EssayerTexteEnBooleen reads back as true because it is not 0.
QString TexteBooleen(bool valeur) { return valeur ? u"-1"_qs : u"0"_qs; }

// "-1", "0" (any integer: not 0 is true) or the Boolean words.
std::optional<bool> EssayerTexteEnBooleen(const QString& texte) {
  if (texte.compare(u"true", Qt::CaseInsensitive) == 0) return true;
  if (texte.compare(u"false", Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const qlonglong n = texte.toLongLong(&ok);
  // Qt's conversion ignores surrounding white space, so " 1" would pass without the explicit
  // tests. The emptiness test has to precede front() and back(), which need at least one
  // character.
  if (!ok || texte.isEmpty() || texte.front().isSpace() || texte.back().isSpace()) return std::nullopt;
  return n != 0;
}

// A decimal integer of 32 bits.
std::optional<int32_t> EssayerTexteEnEntier(const QString& texte) {
  bool ok = false;
  const int n = texte.toInt(&ok);
  if (!ok || texte.isEmpty() || texte.front().isSpace() || texte.back().isSpace()) return std::nullopt;
  return n;
}

TNoeudDom ElementParam(const TNoeudDom& racine) {
  TNoeudDom element;
  if (racine) racine.selectSingleNode(QString::fromUtf16(kElementParamClientSvcMaj), element);
  return element;
}

// Process arguments are raw bytes; they are decoded as Qt decodes file names, so that paths in
// them match those Qt produces.
QString DecoderArgument(const std::string& argument) {
  return QFile::decodeName(QByteArray(argument.data(), static_cast<qsizetype>(argument.size())));
}

}  // namespace

TypeParamClientSvcMaj ParamClientSvcMajConsole() {
  TypeParamClientSvcMaj p;
  p.OptionsMaj.Inclure(TypeOptionSvcMaj::osmMajAutomatique);
  p.HeureMaj = 0;
  p.MajDemarrage = true;
  return p;
}

bool LireParamClientSvcMaj(const TNoeudDom& racine, TypeParamClientSvcMaj& param, bool& illisible) {
  const TNoeudDom element = ElementParam(racine);
  // Leaves before param is touched, so the caller's defaults survive whole when there is no
  // element.
  if (!element) return false;
  // The flag is raised here but not lowered anywhere in the function, so the caller must set it to
  // false beforehand.
  const auto signaler = [&](const char16_t* attribut, const QString& texte) {
    illisible = true;
    qCWarning(lcParamClientSvcMaj).noquote() << "paramètres de mise à jour : attribut" << QString::fromUtf16(attribut)
                                             << "illisible (" << texte << "), valeur par défaut gardée";
  };
  // The set is emptied and rebuilt option by option, so the old one is kept as the fallback. With
  // automatic update on beforehand, "0" turns it off, whereas "abc" leaves it on and reports the
  // attribute.
  const TypeOptionsSvcMaj avant = param.OptionsMaj;
  param.OptionsMaj = TypeOptionsSvcMaj();
  for (const auto& [attribut, option] : kAttributsOptions) {
    const QString texte = element.getAttribute(QString::fromUtf16(attribut));
    const std::optional<bool> valeur = EssayerTexteEnBooleen(texte);
    if (!valeur) signaler(attribut, texte);
    if (valeur.value_or(avant.Contient(option))) param.OptionsMaj.Inclure(option);
  }
  const QString heure = element.getAttribute(QString::fromUtf16(kAttributHeureMaj));
  if (const std::optional<int32_t> h = EssayerTexteEnEntier(heure))
    param.HeureMaj = *h;
  else
    signaler(kAttributHeureMaj, heure);
  const QString demarrage = element.getAttribute(QString::fromUtf16(kAttributMajDemarrage));
  if (const std::optional<bool> d = EssayerTexteEnBooleen(demarrage))
    param.MajDemarrage = *d;
  else
    signaler(kAttributMajDemarrage, demarrage);
  return true;
}

void EcrireParamClientSvcMaj(const TNoeudDom& racine, const TypeParamClientSvcMaj& param) {
  if (!racine) return;
  TNoeudDom element = ElementParam(racine);
  // An existing element is reused, so repeated saves update its attributes instead of adding a
  // second element.
  if (!element)
    element = racine.appendChild(racine.documentDuNoeud().createElement(QString::fromUtf16(kElementParamClientSvcMaj)));
  for (const auto& [attribut, option] : kAttributsOptions)
    element.setAttribute(QString::fromUtf16(attribut), TexteBooleen(param.OptionsMaj.Contient(option)));
  element.setAttribute(QString::fromUtf16(kAttributHeureMaj), QString::number(param.HeureMaj));
  element.setAttribute(QString::fromUtf16(kAttributMajDemarrage), TexteBooleen(param.MajDemarrage));
}

void SauverParamClientSvcMaj(IPersistanceParametresApplicatif* persistance, const TypeParamClientSvcMaj& param) {
  if (!persistance) return;
  EcrireParamClientSvcMaj(persistance->Racine(), param);
  // A failed save is logged and not returned; the values stay in the in-memory document, and the
  // caller goes on with its parameters.
  if (!persistance->Sauver())
    qCWarning(lcParamClientSvcMaj) << "paramètres de mise à jour : le fichier de paramètres n'a pas été écrit";
}

TypeParamClientSvcMaj ParamClientSvcMajInitial(IPersistanceParametresApplicatif* persistance,
                                               const TypeParamClientSvcMaj& defauts,
                                               const TLancementADistance& lancement,
                                               const TypeDroitEcriture& droitEcriture) {
  TypeParamClientSvcMaj param = defauts;
  bool illisible = false;
  // A null persistence counts as a missing element: the defaults apply, and the later save does
  // nothing.
  const bool present = persistance && LireParamClientSvcMaj(persistance->Racine(), param, illisible);
  // The folder is tested only when nothing was stored, so a choice already in the settings file
  // takes precedence over this restriction.
  if (!present && lancement.EstInitialementLanceSurDisqueDistant()) {
    const QString dossier = TPath::Dossier(lancement.ExeOriginalDistant());
    // An empty function falls back to the real check on the disk; a supplied one replaces it
    // entirely.
    const bool peutEcrire = droitEcriture ? droitEcriture(dossier) : TFile::DroitReelDEcrireDansRepertoire(dossier);
    if (!peutEcrire) {
      param.OptionsMaj.Exclure(TypeOptionSvcMaj::osmMajAutomatique);
      param.MajDemarrage = false;
    }
  }
  // The result is saved with any restriction applied above. Once that save succeeds, later
  // launches find the element and skip the folder test; attributes that were unreadable now hold
  // the values that were kept.
  if (!present || illisible) SauverParamClientSvcMaj(persistance, param);
  return param;
}

QString CodeProduitSvcMaj(TypeProduitOrvane produit) { return Code(kCodesProduits, static_cast<size_t>(produit)); }

QString SuffixePlateformeSvcMaj(TypePlateforme plateforme) {
  return Code(kSuffixesPlateformes, static_cast<size_t>(plateforme));
}

QString CodeGenreApplicationSvcMaj(TypeGenreApplicationOrvane genre) {
  return Code(kCodesGenres, static_cast<size_t>(genre));
}

TypeProcessusSvcMaj ProcessusCourantSvcMaj() {
  TypeProcessusSvcMaj p;
  p.IdProcessus = static_cast<uint32_t>(QCoreApplication::applicationPid());
  std::string executable;
  // A fact the platform cannot supply leaves its field empty, and the others are still gathered.
  if (plateforme::CheminExecutable(executable)) p.Executable = DecoderArgument(executable);
  std::vector<std::string> arguments;
  if (plateforme::ArgumentsProcessus(arguments)) {
    QStringList parties;
    // Arguments are treated one by one before the join, because afterwards a space inside an
    // argument could not be told from a separator.
    for (const std::string& a : arguments) parties << ParametreLigneDeCommande(DecoderArgument(a));
    p.LigneDeCommande = parties.join(u' ');
  }
  plateforme::DossierCourant(p.DossierCourant);
  return p;
}

TypeIdentiteSvcMaj ConstruireIdentiteSvcMaj(IInformationApplication* identite, const TLancementADistance& lancement,
                                            const TypeProcessusSvcMaj& processus) {
  TypeIdentiteSvcMaj id;
  TypeInfoMajSvcMaj& info = id.Info;
  info.IdProcessus = processus.IdProcessus;
  // Without an identity the product code is empty, and the identifiers built below then consist of
  // the platform suffixes alone.
  const QString produit = identite ? CodeProduitSvcMaj(identite->Produit()) : QString();
  if (identite) {
    info.NomProduit = produit + SuffixePlateformeSvcMaj(identite->Plateforme());
    info.NomComposant = CodeGenreApplicationSvcMaj(identite->Genre());
    info.PaysDistrib = CodePays(identite->Pays());
    info.NomCommercial = identite->TexteVersion(4, OTV_Titre);
    info.Version = OctetsVersionSvcMaj(identite->Version());
  }
  // For a program first started from a remote disk, the block names the original remote executable
  // and its command line, not those of the running process. The start folder comes from the
  // running process in both cases.
  if (lancement.EstInitialementLanceSurDisqueDistant()) {
    info.NomExecutable = TPath::Developper(lancement.ExeOriginalDistant());
    info.LigneDeCommande = lancement.LigneDeCommandeOriginale();
  } else {
    info.NomExecutable = processus.Executable;
    info.LigneDeCommande = processus.LigneDeCommande;
  }
  info.CheminDemarrage = processus.DossierCourant;
  // For the code VELMO this yields VELMO_win64, VELMO_osx32 and VELMO_osx64 among the identifiers,
  // whatever platform the identity reports.
  for (const char16_t* suffixe : kSuffixesPlateformes) id.IdsProduit.push_back(produit + QString::fromUtf16(suffixe));
  // The program is built for the 64-bit platform of the service's vocabulary.
  id.MeilleurIdProduit = produit + SuffixePlateformeSvcMaj(win64);
  return id;
}

bool RafraichirOptionsInfoMaj(TypeInfoMajSvcMaj& info, const TypeParamClientSvcMaj& param) {
  const bool automatique = param.OptionsMaj.Contient(TypeOptionSvcMaj::osmMajAutomatique);
  // Switching the automatic update off masks the other settings without erasing them: with hour
  // 180 stored, the block receives 0, while param keeps 180 for when the option is turned on
  // again.
  const TypeOptionsSvcMaj options = automatique ? param.OptionsMaj : TypeOptionsSvcMaj();
  const int32_t heure = automatique ? param.HeureMaj : 0;
  // Compared with what the block already holds, so a caller can tell from false that there is
  // nothing new to pass on.
  if (options == info.OptionsMaj && heure == info.HeureMaj) return false;
  info.OptionsMaj = options;
  info.HeureMaj = heure;
  return true;
}

TypeOctetsVersionSvcMaj OctetsVersionSvcMaj(const TypeVersion& version) {
  const QByteArray octets = version.EnOctets();
  // The bytes are copied into the result because the local QByteArray ends with this function.
  return TypeOctetsVersionSvcMaj(octets.begin(), octets.end());
}

TypeVersion VersionDepuisOctetsSvcMaj(const TypeOctetsVersionSvcMaj& octets) {
  // The view borrows the caller's bytes without copying them, so octets must stay alive and
  // unchanged until the conversion returns.
  return TypeVersion::DepuisOctets(
      QByteArrayView(reinterpret_cast<const char*>(octets.data()), static_cast<qsizetype>(octets.size())));
}

}  // namespace orvane
