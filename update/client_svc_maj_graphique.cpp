/*
 * Puts the user in the loop of an update: questions before downloading, installing or stopping,
 * and messages for failures. The low-level client decides whether the program may stop; the
 * procedures above it ask their questions through Demander and hand what they catch to
 * MontrerEchec, which sorts it by type. The input test and the proxy dialog are static and shared
 * by the graphical clients, so InstallerCreationClientSvcMaj sets them along with the console's
 * maker. The secondary client can also launch another installed version and then end this program.
 */
#include "update/client_svc_maj_graphique.h"

#include "application/messages/message_simple.h"
#include "communication/interlocuteurs/patience_interlocuteur.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/systeme/attente_application.h"
#include "serialisation/metadata/resultat.h"
#include "update/erreurs_maj.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace orvane {

namespace {

// Built on the first call, so it can be set at any moment of the program's start. An empty
// function tests false, which is why callers check it before calling.
TypeDialogueProxySvcMaj& DialogueProxy() {
  static TypeDialogueProxySvcMaj dialogue;
  return dialogue;
}

TypeTestEnSaisieSvcMaj& TestEnSaisie() {
  static TypeTestEnSaisieSvcMaj test;
  return test;
}

// The returned holder keeps a default wait alive for the whole call of the base constructor it is
// passed to.
IPtr<IAttente> AttenteOuDefaut(IAttente* attente) {
  return attente ? IPtr<IAttente>(attente) : IPtr<IAttente>(Creer<TAttenteApplicationSansFenetre>());
}

}  // namespace

TClientBasNiveauSvcMajGraphique::TClientBasNiveauSvcMajGraphique(IInformationApplication* identite, IAttente* attente,
                                                                 IPersistanceParametresApplicatif* parametresPartages,
                                                                 ISessionsClientsHttp* http,
                                                                 const TypeParamClientSvcMaj& paramDefaut,
                                                                 TypeEnvironnementClientSvcMaj environnement)
    : TClientBasNiveauSvcMaj(identite, AttenteOuDefaut(attente).get(), parametresPartages, http, paramDefaut,
                             IPtr<IInterface>(static_cast<IGestionAttenteMaxInterlocuteur*>(
                                                  Creer<TPatienceInterlocuteur>(true, nullptr, environnement.Source)))
                                 .get(),
                             false, environnement),
      FParametresPartages(parametresPartages) {
  // Started here and not from the base constructor: only now do virtual calls reach this class's
  // ArretPossible, and the fields are set.
  Demarrer();
}

void TClientBasNiveauSvcMajGraphique::SetTestEnSaisie(TypeTestEnSaisieSvcMaj test) { TestEnSaisie() = std::move(test); }

// The checks go from the cheapest to the base's own: input in progress, then the user's answer,
// then the base. The first refusal ends the chain and fills raisonRefus, which ExigerArretPossible
// turns into an exception.
bool TClientBasNiveauSvcMajGraphique::ArretPossible(bool demandeDuService, QString& raisonRefus) {
  if (TestEnSaisie() && TestEnSaisie()()) {
    raisonRefus = SSaisieEnCoursSvcMaj.Charger();
    return false;
  }
  // Only an explicit cancel refuses; any other result, the elapsed 20000 ms included, goes on to
  // the base's check. Without a demand from the service no box opens.
  if (demandeDuService &&
      AfficherMessageAvecDelai(SDemandeArretSvcMaj.Charger(), QString(), kDelaiDemandeArretSvcMaj, tmsConfirmation,
                               kBoutonsValiderAnnuler, true, kModaliteImmediate, 0) == kResultatAnnuler) {
    raisonRefus = SInstallationAnnuleeSvcMaj.Charger();
    return false;
  }
  return TClientBasNiveauSvcMaj::ArretPossible(demandeDuService, raisonRefus);
}

// ---- TClientSvcMajGraphique

void TClientSvcMajGraphique::SetDialogueProxy(TypeDialogueProxySvcMaj dialogue) {
  DialogueProxy() = std::move(dialogue);
}

bool TClientSvcMajGraphique::Demander(const QString& question) {
  if (BasNiveau()->EstArretePourMaj()) return false;
  return DemanderConfirmation(question, QString()) == kResultatOui;
}

void TClientSvcMajGraphique::Montrer(const QString& message) {
  if (!BasNiveau()->EstArretePourMaj()) AfficherMessage(message);
}

// Meant for a catch block: it throws the caught exception again so that its type picks the
// display. The specific types come before std::exception, and something thrown that matches none
// of them leaves this method.
void TClientSvcMajGraphique::MontrerEchec(std::exception_ptr echec, bool silencieux) {
  try {
    std::rethrow_exception(echec);
  } catch (const EAbort&) {
  } catch (const EResultat& e) {
    // Tested here because the proxy dialog does not pass through Montrer, which has its own test.
    if (silencieux || BasNiveau()->EstArretePourMaj()) return;
    const IPtr<IErreurTypeMimeNonValide> mime = Interroger<IErreurTypeMimeNonValide>(e.Resultat());
    if (mime && DialogueProxy())
      DialogueProxy()(e.Message(), mime->ContenuReponse());
    else
      Montrer(e.Message());
  } catch (const std::exception& e) {
    if (!silencieux) Montrer(MessageException(e));
  }
}

// The download comes before the question about the other copies, so a no leaves the version
// downloaded but not installed. With no other client of the same executable, no question is asked.
void TClientSvcMajGraphique::TelechargerEtInstaller(const TypeVersion& version, bool disponible) {
  if (!disponible) BasNiveau()->TelechargerVersion(version);
  if (BasNiveau()->NombreAutresClientsDeMemeExecutable() != 0) {
    const IPtr<IInformationApplication> identite = GetInformationApplication();
    if (!Demander(Format(SQuestionArretAutresProcessus, {identite ? identite->Nom() : QString()}))) return;
  }
  BasNiveau()->InstallerVersion(version);
}

bool TClientSvcMajGraphique::RechercherDerniereVersion(bool automatique) {
  const TypeVersion actuelle = VersionActuelle();
  TypeVersion derniere;
  try {
    derniere = BasNiveau()->ChercherDerniereVersionEx(!automatique);
    SetMeilleureVersion(derniere);
  } catch (...) {
    // Leaves without Conclure: after a failed search the scheduled notice stays as it was.
    MontrerEchec(std::current_exception(), automatique);
    return false;
  }
  // An automatic search without MajDemarrage asks nothing; it has only recorded the best version.
  if (!automatique || MajDemarrage()) {
    if (derniere > actuelle) {
      try {
        const bool disponible = BasNiveau()->VersionDisponible(derniere);
        ExigerArretPossible();
        if (Demander(disponible ? SQuestionVersionTelechargee.Charger() : SQuestionTelechargerVersion.Charger()))
          TelechargerEtInstaller(derniere, disponible);
      } catch (...) {
        // Shown even in an automatic search, since this point is reached only when somebody asked
        // or MajDemarrage is set.
        MontrerEchec(std::current_exception(), false);
      }
    } else if (!automatique) {
      Montrer(SDejaDerniereVersion.Charger());
    }
  }
  return Conclure();
}

bool TClientSvcMajGraphique::ProposerVersion(const TypeVersion& version, bool facultative, bool automatique) {
  SetMeilleureVersion(version);
  const TypeVersion actuelle = VersionActuelle();
  if (!(version > actuelle) || !MemeSerieVersions(version, actuelle)) {
    BasNiveau()->SetNotificationMajProgrammee(false);
    if (!automatique) Montrer(SDejaDerniereVersion.Charger());
    return false;
  }
  // Silences failures and optional offers when nobody asked and MajDemarrage is off; the question
  // for a mandatory version is still put.
  const bool silencieux = automatique && !MajDemarrage();
  bool disponible = false;
  try {
    disponible = BasNiveau()->VersionDisponible(version);
    ExigerArretPossible();
  } catch (...) {
    MontrerEchec(std::current_exception(), silencieux);
    return false;
  }
  const QString question = disponible ? SQuestionVersionTelechargee.Charger() : SQuestionTelechargerVersion.Charger();
  // Demander comes last, so a box opens only if the rest allows it. An optional version offered
  // automatically with MajDemarrage set is asked about when already downloaded and passed over
  // otherwise. A mandatory one is asked about in either case, with the reason placed before the
  // question.
  const bool continuer = facultative ? !silencieux && (!automatique || disponible) && Demander(question)
                                     : Demander(SVersionNePermetPasConnexion.Charger() + u"\r\n"_qs + question);
  // A no also skips Conclure, so the notice is left untouched.
  if (!continuer) return false;
  try {
    TelechargerEtInstaller(version, disponible);
  } catch (...) {
    MontrerEchec(std::current_exception(), false);
  }
  return Conclure();
}

// ---- TClientSvcMajGraphiqueSecondaire

TClientSvcMajGraphiqueSecondaire::TClientSvcMajGraphiqueSecondaire(IClientBasNiveauSvcMaj* basNiveau,
                                                                   TLancementVersionCompatible lancement,
                                                                   std::function<void()> terminer)
    : TClientSvcMajGraphique(basNiveau), FLancement(std::move(lancement)), FTerminer(std::move(terminer)) {}

// The other version is launched before this program is told to end, so a refused launch leaves the
// user with a running program.
bool TClientSvcMajGraphiqueSecondaire::Lancer(const QString& chemin) {
  try {
    FLancement.Lancer(chemin);
  } catch (const std::exception& e) {
    AfficherMessage(MessageException(e));
    return false;
  }
  // A given FTerminer replaces the quit. The default quit is queued, so this call and its callers
  // return before the event loop ends; without an application object nothing is ended and the
  // result is still true.
  if (FTerminer)
    FTerminer();
  else if (QCoreApplication* application = QCoreApplication::instance())
    QMetaObject::invokeMethod(application, &QCoreApplication::quit, Qt::QueuedConnection);
  return true;
}

bool TClientSvcMajGraphiqueSecondaire::InstallerVersionCompatible(const TypeVersion& version) {
  try {
    // An empty path means the version is not installed, which leads to the question below.
    QString chemin = BasNiveau()->LaVersionEstInstallee(version);
    if (!chemin.isEmpty()) {
      Montrer(SVersionNePermetPasConnexion.Charger() + u"\r\n"_qs + SVersionCompatibleDejaInstallee.Charger());
      return Lancer(chemin);
    }
    const IPtr<IInformationApplication> identite = GetInformationApplication();
    const QString nom = identite ? identite->TexteVersionDe(version, 4, OTV_Titre) : QString();
    if (!Demander(SVersionNePermetPasConnexion.Charger() + u"\r\n\r\n"_qs +
                  Format(SQuestionInstallerVersionCompatible, {nom})))
      return false;
    chemin = BasNiveau()->InstallerVersionMajeure(version);
    // An installation that gives no path has nothing to launch and counts as a failure, without a
    // message from here.
    return !chemin.isEmpty() && Lancer(chemin);
  } catch (...) {
    MontrerEchec(std::current_exception(), false);
    return false;
  }
}

bool TClientSvcMajGraphiqueSecondaire::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IClientSvcMajSecondaire>(this, iid, objet) || TClientSvcMaj::GetInterface(iid, objet);
}

IPtr<IClientSvcMaj> CreerClientSvcMajConfiguration(IInformationApplication* identite, IAttente* attente) {
  // The local pointer keeps the low-level client alive until the new client holds its own
  // reference in FBasNiveau.
  const IPtr<TClientBasNiveauSvcMajGraphique> basNiveau =
      Creer<TClientBasNiveauSvcMajGraphique>(identite, attente, nullptr, nullptr, TypeParamClientSvcMaj());
  return IPtr<IClientSvcMaj>(static_cast<IClientSvcMaj*>(Creer<TClientSvcMajGraphique>(basNiveau.get())));
}

void InstallerCreationClientSvcMaj(TypeCreationsServicesConsole& creations, TypeTestEnSaisieSvcMaj testEnSaisie,
                                   TypeDialogueProxySvcMaj dialogueProxy) {
  // Both settings apply to the graphical clients as a whole and replace the earlier ones; an empty
  // argument removes the test or the dialog.
  TClientBasNiveauSvcMajGraphique::SetTestEnSaisie(std::move(testEnSaisie));
  TClientSvcMajGraphique::SetDialogueProxy(std::move(dialogueProxy));
  // Captures nothing, so it can be kept and called long after this function has returned.
  creations.ClientSvcMaj = [](IInformationApplication* identite, IAttente* attente,
                              IPersistanceParametresApplicatif* parametresPartages,
                              ISessionsClientsHttp* http) -> IPtr<IClientSvcMajSecondaire> {
    const IPtr<TClientBasNiveauSvcMajGraphique> basNiveau =
        Creer<TClientBasNiveauSvcMajGraphique>(identite, attente, parametresPartages, http);
    return Creer<TClientSvcMajGraphiqueSecondaire>(basNiveau.get());
  };
}

}  // namespace orvane
