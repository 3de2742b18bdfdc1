/*
 * Installs, removes, lists and drives the system's services through the platform's service table.
 * Each public operation opens the table for itself, for reading or for writing, and it is closed
 * on return; the bulk removal is built from the listing, the single removal and a fresh state
 * read. States are numbers, with 0 standing for a service that cannot be read, which is also how a
 * finished removal is recognised. Most operations report failure by their result, while a change
 * of state throws when the request itself fails and answers false when the service does not get
 * there.
 */
#include "foundation/services_systeme/gestionnaire_services.h"

#include "foundation/base/format.h"
#include "foundation/values/instants.h"
#include "foundation/systeme/attente_bloquante.h"
#include "foundation/systeme/chemins.h"
#include "foundation/base/erreurs_systeme.h"
#include "platform/dossiers/superviseur_services.h"
#include "platform/dossiers/table_services.h"

#include <QThread>

#include <cerrno>

namespace orvane {

namespace {

using plateforme::TypeStatusService;
using plateforme::TypeTableServices;

// The failure count goes back to zero after this many seconds without failure.
constexpr uint32_t kRemiseAZeroEchecsSecondes = 1800;
// The patience with a pending service that gives no wait hint.
constexpr int64_t kPatienceParDefautMs = 10'000;
// The pause between two reads of a changing service, and after each removal.
constexpr int64_t kPauseMs = 1000;

// True while the service is between two stable states; ChangerEtatServiceNT keeps polling as long
// as this holds.
bool EstEnCours(uint32_t etat) {
  return etat == plateforme::kServiceDemarrageEnCours || etat == plateforme::kServiceArretEnCours ||
         etat == plateforme::kServiceRedemarrageEnCours || etat == plateforme::kServiceSuspensionEnCours;
}

// True for a code unit below 0x20, tab and line breaks included, or for 0x7F; an ordinary blank
// (0x20) passes.
bool AvecControle(const QString& texte) {
  for (const QChar c : texte)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
  return false;
}

// The service table, closed when it goes out of scope.
using Table = plateforme::TypeTableServicesPossedee;

bool Ouvrir(Table& table, bool ecriture) { return plateforme::OuvrirTableServices(ecriture, table.Recevoir()); }

// ASCII letters folded to upper case, everything else as it is.
int32_t ComparerSansCasseAscii(const QString& a, const QString& b) {
  // The common length is compared first, then the shorter text comes first: "abc" is before
  // "ABCD". Accented letters are not folded and come after the ASCII ones: "é" (0xE9) is after
  // "z", compared as "Z" (0x5A).
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    char16_t x = a[i].unicode();
    char16_t y = b[i].unicode();
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 32);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The program file of a registered command line: between the first two
// double quotes when it starts with one; otherwise up to and including the
// last ".exe", or up to the first blank when it names no ".exe".
QString FichierProgramme(const QString& ligne) {
  if (ligne.startsWith(u'"')) {
    // For "/opt/a b/x" -s, the closing quote is at 11 and the 10 characters after the first quote
    // are kept: /opt/a b/x. Without a closing quote, all the rest is taken.
    const qsizetype fin = ligne.indexOf(u'"', 1);
    return fin < 0 ? ligne.mid(1) : ligne.mid(1, fin - 1);
  }
  const qsizetype exe = ligne.lastIndexOf(u".exe"_qs, -1, Qt::CaseInsensitive);
  // Case is ignored and blanks before the extension are kept: C:\Mes outils\a.EXE -x gives C:\Mes
  // outils\a.EXE.
  if (exe >= 0) return ligne.left(exe + 4);
  const qsizetype blanc = ligne.indexOf(u' ');
  return blanc < 0 ? ligne : ligne.left(blanc);
}

// The state as read now; 0 and a cleared status when the service cannot be read.
uint32_t LireEtat(TypeTableServices* table, const QString& nom, TypeStatusService& status) {
  if (!plateforme::LireStatusService(table, nom, status)) {
    // Cleared so that a caller polling with the same variable does not go on using the wait hint,
    // checkpoint or exit code of an earlier read.
    status = TypeStatusService();
    return 0;
  }
  return status.etat;
}

// The report line for the state found after a removal attempt: 0 means that the service is gone,
// the others that it is still there. Null for an unknown state, which the caller leaves out of its
// report.
const TexteRessource* TexteEtatSuppression(uint32_t etat) {
  switch (etat) {
    case 0: return &SServiceSupprime;
    case 1: return &SServiceArreteNonSupprime;
    case 2: return &SServiceEnDemarrage;
    case 3: return &SServiceEnArret;
    case 4: return &SServiceLance;
    case 5: return &SServiceEnRedemarrage;
    case 6: return &SServiceVaEtreSuspendu;
    case 7: return &SServiceSuspendu;
    default: return nullptr;
  }
}

}  // namespace

// The label of the state as last read into Etat; empty for 0 and for values outside 1 to 7.
QString TypeInfosServiceNT::EtatEnChaine() const {
  switch (Etat) {
    case 1: return SEtatServiceArrete.Charger();
    case 2: return SEtatServiceDemarrageEnCours.Charger();
    case 3: return SEtatServiceArretEnCours.Charger();
    case 4: return SEtatServiceDemarre.Charger();
    case 5: return SEtatServiceRedemarrageEnCours.Charger();
    case 6: return SEtatServiceVaEtreSuspendu.Charger();
    case 7: return SEtatServiceSuspendu.Charger();
    default: return QString();
  }
}

QString TypeInfosServiceNT::DemarrageEnChaine() const {
  switch (ModeDemarrage) {
    case 0:
    case 1:
    // The start modes 0, 1 and 2 share one label.
    case 2: return SDemarrageServiceAutomatique.Charger();
    case 3: return SDemarrageServiceManuel.Charger();
    case 4: return SDemarrageServiceDesactive.Charger();
    default: return QString();
  }
}

// Keeps the name and title of each service. The old content goes first, so a failed read leaves an
// empty list and not a stale one.
bool TListeServices::Lire(TypeTableServices* table) {
  FBuffer.clear();
  std::vector<plateforme::TypeEntreeService> services;
  if (!plateforme::ListerServices(table, services)) return false;
  FBuffer.reserve(services.size());
  for (const plateforme::TypeEntreeService& s : services) FBuffer.push_back({s.nom, s.titre});
  return true;
}

// The index starts at 1: index 1 is the first entry of the buffer, while 0 or a number past the
// last gives null. The pointer is good until the next Lire, which refills the buffer.
const TListeServices::TypeEntree* TListeServices::GetService(int32_t index) const {
  if (index < 1 || index > NombreServices()) return nullptr;
  return &FBuffer[static_cast<size_t>(index - 1)];
}

// Cuts at blanks outside double quotes and drops the quotes: -a "b c" x"y z" gives -a, b c and xy
// z. A control character or an unclosed quote gives false and an empty list.
bool TServiceControlManager::DecouperParametres(const QString& parametres, QStringList& arguments) {
  arguments.clear();
  if (AvecControle(parametres)) return false;
  QString courant;
  bool dansArgument = false;
  bool entreGuillemets = false;
  for (const QChar c : parametres) {
    if (c == u'"') {
      entreGuillemets = !entreGuillemets;
      // A quote opens an argument even if nothing follows it, so "" gives an empty argument,
      // whereas a run of blanks gives none.
      dansArgument = true;
    } else if (c == u' ' && !entreGuillemets) {
      if (dansArgument) arguments << courant;
      courant.clear();
      dansArgument = false;
    } else {
      courant += c;
      dansArgument = true;
    }
  }
  if (entreGuillemets) {
    arguments.clear();
    return false;
  }
  // The last argument has no blank after it to close it.
  if (dansArgument) arguments << courant;
  return true;
}

bool TServiceControlManager::InstallerServiceNT(const QString& identifiant, const QString& titreParam,
                                                const QString& description, const QString& executable,
                                                const QString& parametresLigneDeCommande, const QString& nomCompte,
                                                const QStringList& dependancesParam, bool ajouterPrefixeOrvane,
                                                bool debutDiffere) {
  QStringList parametres;
  // Checked before the table is opened, so a refused call changes nothing. A double quote in the
  // path would end the quoted part of the command line too early. The arguments cut here serve
  // again for the configuration.
  if (executable.isEmpty() || executable.contains(u'"') || AvecControle(executable) ||
      !DecouperParametres(parametresLigneDeCommande, parametres)) {
    errno = EINVAL;
    return false;
  }
  Table table;
  if (!Ouvrir(table, true)) return false;

  plateforme::TypeConfigurationService configuration;
  configuration.nom = identifiant;
  configuration.titre = ajouterPrefixeOrvane ? QString::fromUtf16(kPrefixeTitreServiceOrvane) + titreParam : titreParam;
  // The path is quoted because it may hold blanks; FichierProgramme later finds it between these
  // quotes. The service switch comes after the caller's parameters.
  configuration.ligneCommande =
      u'"' + executable + u"\" "_qs + parametresLigneDeCommande + u" -"_qs + QString::fromUtf16(kCommutateurService);
  // The same command already cut into arguments, so the path needs no quotes here.
  configuration.arguments =
      QStringList{executable} + parametres + QStringList{u'-' + QString::fromUtf16(kCommutateurService)};
  configuration.dependances = dependancesParam;
  configuration.compte = nomCompte;
  configuration.modeDemarrage = plateforme::kDemarrageAutomatique;
  if (!plateforme::CreerService(table.Get(), configuration)) return false;

  bool resultat = true;
  // From here on the service exists: a false answer means that the delayed start was not set, and
  // the service stays registered. The description and failure actions that follow do not count in
  // the result.
  if (debutDiffere) resultat = plateforme::ModifierDebutDiffereService(table.Get(), identifiant, true);
  plateforme::ModifierDescriptionService(table.Get(), identifiant, description);
  // Three restarts, the third after a delay fifteen times longer than the first two.
  plateforme::ModifierActionsEchecService(table.Get(), identifiant, kRemiseAZeroEchecsSecondes,
                                          {{plateforme::kActionRedemarrer, 60'000},
                                           {plateforme::kActionRedemarrer, 60'000},
                                           {plateforme::kActionRedemarrer, 900'000}});
  return resultat;
}

bool TServiceControlManager::DesinstallerServiceNT(const QString& identService) {
  Table table;
  return Ouvrir(table, true) && plateforme::SupprimerService(table.Get(), identService);
}

// Removes the services whose title or name contains the criterion, or all those with the Orvane
// title prefix when it is empty, and builds a report of one line per service. A failure does not
// stop the loop.
void TServiceControlManager::DesinstallerServicesOrvane(const QString& critereTitre, QString& message) {
  message.clear();
  const std::vector<TypeInfosServiceNT> services = ListerServicesOrvane(critereTitre, QString());
  for (const TypeInfosServiceNT& service : services) {
    const bool supprime = DesinstallerServiceNT(service.Ident);
    // Read at once, before the pause and the state read can replace the last system error.
    const int32_t erreur = supprime ? 0 : DerniereErreurSysteme();
    QThread::msleep(kPauseMs);
    // What the line says is what the table says now, not what it said before.
    QString ligne;
    const uint32_t etat = EtatDuServiceNT(service.Ident);
    // A removal that failed on a service that now reads as 0 is reported as removed: what counts
    // is that it is gone. With a removal accepted but the service still present, the line names
    // its current state.
    if (!supprime && etat != 0) {
      ligne = Format(SSuppressionServiceEchouee, {service.Titre, erreur, TexteSysteme(erreur)});
    } else if (const TexteRessource* texte = TexteEtatSuppression(etat)) {
      ligne = Format(*texte, {service.Titre});
    }
    if (ligne.isEmpty()) continue;
    if (!message.isEmpty()) message += u"\r\n"_qs;
    message += ligne;
  }
}

bool TServiceControlManager::GetInfosServiceNT(const QString& identifiantServiceNT,
                                               TypeInfosServiceNT& infosServiceNT) {
  Table table;
  return Ouvrir(table, false) && GetInfosServiceNT(table.Get(), identifiantServiceNT, infosServiceNT);
}

bool TServiceControlManager::GetInfosServiceNT(TypeTableServices* gestionnaire,
                                               const QString& identifiantServiceNTParam,
                                               TypeInfosServiceNT& infosServiceNTParam) {
  plateforme::TypeConfigurationService configuration;
  // Read first: on failure the caller's structure is left untouched. After this point the answer
  // is true, even if the version or the state cannot be read.
  if (!plateforme::LireConfigurationService(gestionnaire, identifiantServiceNTParam, configuration)) return false;
  infosServiceNTParam.Ident = identifiantServiceNTParam;
  infosServiceNTParam.ModeDemarrage = 5;
  infosServiceNTParam.Executable.clear();
  infosServiceNTParam.Description.clear();
  infosServiceNTParam.Version = TypeVersion();

  infosServiceNTParam.ModeDemarrage = configuration.modeDemarrage;
  infosServiceNTParam.Executable = configuration.ligneCommande;
  infosServiceNTParam.Titre = configuration.titre;
  const QString programme = FichierProgramme(configuration.ligneCommande);
  if (!programme.isEmpty() && TPath::Exists(programme)) {
    try {
      infosServiceNTParam.Version = TypeVersion::VersionDeFichier(programme);
    } catch (const Exception&) {
      // A program without a readable version has none.
    }
  }
  TypeStatusService status;
  infosServiceNTParam.Etat = LireEtat(gestionnaire, identifiantServiceNTParam, status);
  infosServiceNTParam.Description = configuration.description;
  return true;
}

// Keeps the services whose title has the Orvane prefix, sorted by title. The criterion is sought
// in title and name with case respected; the program path is compared without regard to case. An
// empty filter accepts everything, and an unreadable table gives an empty result.
std::vector<TypeInfosServiceNT> TServiceControlManager::ListerServicesOrvane(const QString& critereTitre,
                                                                             const QString& fichierExe) {
  std::vector<TypeInfosServiceNT> resultat;
  Table table;
  if (!Ouvrir(table, false)) return resultat;
  TListeServices liste;
  if (!liste.Lire(table.Get())) return resultat;
  const QString prefixe = QString::fromUtf16(kPrefixeTitreServiceOrvane);
  const QString fichier = fichierExe.toLower();
  for (int32_t i = 1; i <= liste.NombreServices(); ++i) {
    // Never null here, as i stays between 1 and the number of services.
    const TListeServices::TypeEntree* entree = liste.GetService(i);
    if (!entree->Titre.startsWith(prefixe)) continue;
    if (!critereTitre.isEmpty() && !entree->Titre.contains(critereTitre) && !entree->NomService.contains(critereTitre))
      continue;
    TypeInfosServiceNT infos;
    // A service whose configuration cannot be read, for instance because it was removed since the
    // listing, is skipped without failing the rest.
    if (!GetInfosServiceNT(table.Get(), entree->NomService, infos)) continue;
    // The quotes are taken out before comparing: "C:\App\a.exe" -s becomes c:\app\a.exe -s, which
    // starts with the lower-cased path asked for.
    if (!fichier.isEmpty() && !QString(infos.Executable).remove(u'"').toLower().startsWith(fichier)) continue;
    // Before the first one kept whose title is not smaller.
    auto position = resultat.begin();
    while (position != resultat.end() && ComparerSansCasseAscii(position->Titre, infos.Titre) < 0) ++position;
    resultat.insert(position, infos);
  }
  return resultat;
}

uint32_t TServiceControlManager::EtatDuServiceNT(const QString& identService) {
  Table table;
  if (!Ouvrir(table, false)) return 0;
  TypeStatusService status;
  return LireEtat(table.Get(), identService, status);
}

// Asks for state 0 (removal), 1 (stopped) or 4 (started), then polls until the service settles or
// shows no progress for too long. Another value sends no request and just waits. etatObtenu
// receives the last state read, and the result says whether it is the one asked for.
bool TServiceControlManager::ChangerEtatServiceNT(const QString& identService, uint32_t etatDemande,
                                                  IAttente* attenteParam, uint32_t& etatObtenu,
                                                  uint32_t& exitCodeSpecifique) {
  exitCodeSpecifique = 0;
  IPtr<IAttente> attente = attenteParam;
  // Without a waiter from the caller, one is created here and released on return.
  if (!attente) attente = new TAttenteBloquante(false);

  Table table;
  if (!Ouvrir(table, true)) throw ExceptionDerniereErreurSysteme(u"OpenSCManager");
  TypeStatusService status;
  // A service that cannot be read throws here, even when its removal is asked for.
  if (!plateforme::LireStatusService(table.Get(), identService, status))
    throw ExceptionDerniereErreurSysteme(u"OpenService");
  etatObtenu = status.etat;
  if (etatObtenu == etatDemande) return true;

  switch (etatDemande) {
    case 0:
      if (!plateforme::SupprimerService(table.Get(), identService))
        throw ExceptionDerniereErreurSysteme(u"DeleteService");
      break;
    case 1:
      if (!plateforme::ArreterService(table.Get(), identService, status)) {
        // Saved at once, since both the test and the exception below need the code of this very
        // failure.
        const int32_t code = DerniereErreurSysteme();
        // A service busy stopping already cannot take the control: it is what was asked.
        if (code != EBUSY || status.etat != plateforme::kServiceArretEnCours)
          throw ExceptionErreurSysteme(SErreurInterneSysteme, code, u"ControlService");
      }
      break;
    case 4:
      if (!plateforme::DemarrerService(table.Get(), identService))
        throw ExceptionDerniereErreurSysteme(u"StartService");
      break;
    default: break;
  }

  AttendreDelai(attente.get(), kPauseMs);
  etatObtenu = LireEtat(table.Get(), identService, status);
  // Fixed once, from the first read after the request: the service's own hint if it gives one,
  // else 10 seconds.
  const int64_t patience = status.attenteIndicative != 0 ? status.attenteIndicative : kPatienceParDefautMs;
  TypeInstantCompteur echeance = CompteurCourant() + patience;
  uint32_t pointControle = status.pointControle;
  while (EstEnCours(etatObtenu)) {
    AttendreDelai(attente.get(), kPauseMs);
    etatObtenu = LireEtat(table.Get(), identService, status);
    // Progress renews the deadline. With no hint, a service first read at time T has until T +
    // 10000; if its checkpoint goes from 1 to 2 at T + 6000, it has until T + 16000. A checkpoint
    // that does not grow leaves the deadline as it is.
    if (status.pointControle > pointControle) {
      echeance = CompteurCourant() + patience;
      pointControle = status.pointControle;
    } else if (CompteurCourant() > echeance) {
      break;
    }
  }
  const bool resultat = etatObtenu == etatDemande;
  // Given only for a start that did not succeed, from the last status read; otherwise it stays 0.
  if (!resultat && etatDemande == 4) exitCodeSpecifique = status.codeSortieSpecifique;
  return resultat;
}

}  // namespace orvane
