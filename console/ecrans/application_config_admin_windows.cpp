/*
 * Runs the configuration window as an application of its own, driven by a parameter string or,
 * when that is empty, showing every tab. Initialiser registers the services, then decodes the
 * parameters, because they decide whether the update client is registered too. Demarrer hands them
 * to the window and either leaves it open or ends the loop at once. Arreter frees the window, and
 * Finaliser removes the services in the reverse order of their registration.
 */
#include "console/ecrans/application_config_admin_windows.h"

#include "application/identite/affichage.h"
#include "application/skin/gestion_cache_images.h"
#include "application/evenements/gestion_globale_evenements.h"
#include "application/skin/gestion_skin.h"
#include "application/evenements/journal_evenements_windows.h"
#include "foundation/base/format.h"
#include "foundation/systeme/informations_systeme.h"
#include "ui/drawing/cache_images.h"
#include "ui/forms/dialogues/gestion_message_simple_skin.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <utility>

namespace orvane {

namespace {

// The user on whose behalf the elevation program runs this process.
constexpr char kVariableUtilisateurDemandeur[] = "PKEXEC_UID";

}  // namespace

// Only stores the string; LireParametres decodes it later, when Initialiser runs.
TApplicationConfigAdminWindows::TApplicationConfigAdminWindows(IInformationApplication* identite,
                                                               const QString& parametres,
                                                               TDictionnaireExtensions* dictionnaire)
    : TApplicationOrvaneVcl(identite, nullptr, false, dictionnaire), FParamStr(parametres) {}

TApplicationConfigAdminWindows::~TApplicationConfigAdminWindows() = default;

namespace {
TypeCreationClientSvcMajConfig& CreationClientSvcMaj() {
  static TypeCreationClientSvcMajConfig creation;
  return creation;
}
}  // namespace

// Has an effect only if called before Initialiser, which reads the maker once. An empty maker
// means no client, even when the parameters ask for one.
void TApplicationConfigAdminWindows::SetCreationClientSvcMaj(TypeCreationClientSvcMajConfig creation) {
  CreationClientSvcMaj() = std::move(creation);
}

void TApplicationConfigAdminWindows::Initialiser() {
  TApplicationOrvaneVcl::Initialiser();
  FGestionSkin = Creer<TGestionSkin>(nullptr);
  AjouterExtension(IGestionSkin::IID, FGestionSkin);
  AjouterExtension(
      IPileGestionMessageSimple::IID,
      IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(CreerGestionMessageSimple().get())));
  AjouterExtension(IGestionCacheImages::IID, IPtr<IGestionCacheImages>(Creer<TGestionCacheImages>()));
  // Has to come before the test below and the journal entry, since both read FParam.
  LireParametres();
  if (FParam.SignalementSvcMiseAJour && CreationClientSvcMaj()) {
    AjouterExtension(IClientSvcMaj::IID,
                     CreationClientSvcMaj()(InformationApplication().get(), GetExtension<IAttente>().get()));
    // Set after the registration has succeeded, so if making or adding the client raises,
    // Finaliser does not try to remove it.
    FClientSvcMaj = true;
  }
  if (!FParamStr.isEmpty()) {
    // pkexec sets this variable to the numeric id of the calling user, so the entry shows for
    // example 1000, or "?" when the process was started another way.
    const QString demandeur = qEnvironmentVariable(kVariableUtilisateurDemandeur);
    // The detail is FParam encoded again, so the journal holds the values as decoded rather than
    // the raw string received.
    Journaliser(Format(SConfigurationDemandee, {demandeur.isEmpty() ? u"?"_qs : demandeur}),
                EncoderParamConfigAdminWindows(FParam));
  }
}

void TApplicationConfigAdminWindows::LireParametres() {
  if (!FParamStr.isEmpty()) {
    FParam = LireParamConfigAdminWindowsEleve(FParamStr, Contraintes());
    return;
  }
  FParam = TypeParamConfigAdminWindows();
  FParam.Affichages = kAffichagesTous;
  // Without parameters the title is the program's file name without its folder: /opt/outils/config
  // gives "config".
  FParam.Titre = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

void TApplicationConfigAdminWindows::Finaliser() {
  // The exchange clears the flag as it reads it, so the client is removed only if it was
  // registered, and not twice.
  if (std::exchange(FClientSvcMaj, false)) SupprimerExtension(IClientSvcMaj::IID);
  SupprimerExtension(IGestionCacheImages::IID);
  SupprimerExtension(IPileGestionMessageSimple::IID);
  // The member's own reference is dropped first, so it does not keep the skin manager alive once
  // the registry lets it go.
  FGestionSkin = nullptr;
  SupprimerExtension(IGestionSkin::IID);
  TApplicationOrvaneVcl::Finaliser();
}

void TApplicationConfigAdminWindows::Demarrer() {
  TApplicationOrvaneVcl::Demarrer();
  // A window with tabs waits for someone to close it: without a display,
  // say so before doing anything rather than wait for ever.
  if (FParam.Affichages != 0) ExigerAffichage();
  // The window's callback uses this application; that holds because the application owns the
  // window and frees it in Arreter.
  FFicheConfig = std::make_unique<TFicheConfigAdminWindows>(EstAdministrateur(), DonnerDroits(), &Dictionnaire(),
                                                            [this] { Terminer(); });
  if (FFicheConfig->AppliquerParametres(FParam, GetExtension<IAttente>().get(), {})) {
    FFicheConfig->show();
    // The event loop keeps running from here, and the window's callback is what later calls
    // Terminer.
    return;
  }
  // Nothing to show: the message that the window posted is shown, then the mode ends.
  QCoreApplication::processEvents();
  Terminer();
}

void TApplicationConfigAdminWindows::Arreter() {
  // The window was given a pointer to the registry, so it is freed before the base stop and before
  // Finaliser takes the services out.
  FFicheConfig.reset();
  TApplicationOrvaneVcl::Arreter();
}

bool TApplicationConfigAdminWindows::EstAdministrateur() { return EstMembreAdministrateurs(); }

TypeContraintesParamConfigAdminWindows TApplicationConfigAdminWindows::Contraintes() {
  return ContraintesParamConfigAdminWindows();
}

IPtr<IGestionMessageSimple> TApplicationConfigAdminWindows::CreerGestionMessageSimple() {
  return Creer<TGestionMessageSimpleSkin>(1);
}

void TApplicationConfigAdminWindows::Journaliser(const QString& titre, const QString& detail) {
  // The journal object is made for this single entry and released on return, so nothing has to be
  // undone in Finaliser.
  const IPtr<IJournalEvenements> journal = Creer<TJournalEvenementsWindows>(InformationApplication().get());
  journal->EcrireEvenement(QString::fromUtf16(kCategorieApplication), I_JournalEvenements_RS_PrioriteInfo.Charger(),
                           titre, detail);
}

}  // namespace orvane
