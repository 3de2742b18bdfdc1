/*
 * Holds a list of services and a selection made of row numbers in it, and works out from the
 * states of the selected rows which commands are offered and on what they act. A command copies
 * the matching services, asks for confirmation, then changes them one by one; each change reloads
 * the list, directly or through the window's callback. Row numbers hold only for the current list,
 * so the selection is rebuilt by identifier at each reload. Actions from the configuration's
 * parameters take another path: they name their service by identifier, ask nothing and can silence
 * messages.
 */
#include "application/config_systeme/services_config_admin_windows.h"

#include "application/messages/message_simple.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/services_systeme/parametres_service.h"
#include "platform/dossiers/superviseur_services.h"

#include <algorithm>
#include <set>
#include <utility>

namespace orvane {

namespace {

using TSCM = TServiceControlManager;

// Service manager states.
constexpr uint32_t kArrete = 1;
constexpr uint32_t kDemarrageEnCours = 2;
constexpr uint32_t kArretEnCours = 3;
constexpr uint32_t kDemarre = 4;
constexpr uint32_t kRepriseEnCours = 5;
constexpr uint32_t kPauseEnCours = 6;
constexpr uint32_t kSuspendu = 7;

// These tests are passed as function pointers to choose services. A paused service counts as
// stopped, so it can be started or deleted but not stopped; one in a pending state matches neither
// this test nor EnMarche, and no command touches it.
bool ArreteOuSuspendu(uint32_t etat) { return etat == kArrete || etat == kSuspendu; }
bool EnMarche(uint32_t etat) { return etat == kDemarre; }
bool EnAttente(uint32_t etat) {
  return etat == kDemarrageEnCours || etat == kArretEnCours || etat == kRepriseEnCours || etat == kPauseEnCours;
}

}  // namespace

TServicesConfigAdminWindows::TServicesConfigAdminWindows(bool administrateur, TDictionnaireExtensions* dictionnaire,
                                                         std::function<void()> actualiser)
    : FAdministrateur(administrateur), FDictionnaire(dictionnaire), FActualiser(std::move(actualiser)) {}

void TServicesConfigAdminWindows::ActualiserServices() {
  // Identifiers are saved before the list is replaced, as the row numbers then lose their meaning.
  // With rows 0 and 2 selected and the service of row 0 gone, the old row 2 is found again as row
  // 1.
  std::set<QString> retenus;
  for (const size_t ligne : FSelection) retenus.insert(FServices[ligne].Ident);
  // Cleared before the listing, so that if it raises, the old list remains with an empty
  // selection.
  FSelection.clear();
  FServices = TSCM::ListerServicesOrvane(QString(), QString());
  for (size_t i = 0; i < FServices.size(); ++i)
    if (retenus.count(FServices[i].Ident) != 0) FSelection.push_back(i);
}

void TServicesConfigAdminWindows::DefinirSelection(std::vector<size_t> lignes) {
  // std::unique removes only adjacent duplicates, hence the sort first. With three services, {2,
  // 0, 2, 9} becomes {0, 2}. Dropping rows past the end is what lets the other methods index
  // FServices without a test.
  std::sort(lignes.begin(), lignes.end());
  lignes.erase(std::unique(lignes.begin(), lignes.end()), lignes.end());
  lignes.erase(std::remove_if(lignes.begin(), lignes.end(), [this](size_t l) { return l >= FServices.size(); }),
               lignes.end());
  FSelection = std::move(lignes);
}

TServicesConfigAdminWindows::TypePanneauSelection TServicesConfigAdminWindows::PanneauSelection() const {
  TypePanneauSelection p;
  if (FSelection.size() == 1) {
    const TypeInfosServiceNT& s = FServices[FSelection.front()];
    p.Executable = s.Executable;
    p.ExecutableActif = FAdministrateur;
    p.Description = s.Description;
  } else if (FSelection.size() > 1) {
    // With several rows the executable's field shows their count instead, and stays inactive; with
    // none, the panel is empty.
    p.Executable = Format(SServicesSelectionnes, {static_cast<int32_t>(FSelection.size())});
  }
  return p;
}

namespace {

TServicesConfigAdminWindows::TypeEtatAction EtatAction(size_t nombre, const TexteRessource& un,
                                                       const TexteRessource& plusieurs) {
  // The number counts the services the command would act on, not the selected rows: with three
  // selected and one running, the stop command has the singular caption. Zero gives the singular
  // too, disabled.
  return {nombre > 0, nombre > 1 ? plusieurs.Charger() : un.Charger()};
}

}  // namespace

TServicesConfigAdminWindows::TypeEtatAction TServicesConfigAdminWindows::EtatLancer() const {
  return EtatAction(Selectionnes(ArreteOuSuspendu).size(), SLancerLeService, SLancerLesServices);
}

TServicesConfigAdminWindows::TypeEtatAction TServicesConfigAdminWindows::EtatArreter() const {
  return EtatAction(Selectionnes(EnMarche).size(), SArreterLeService, SArreterLesServices);
}

TServicesConfigAdminWindows::TypeEtatAction TServicesConfigAdminWindows::EtatSupprimer() const {
  // Running services are not counted: they must be stopped before they can be deleted.
  return EtatAction(Selectionnes(ArreteOuSuspendu).size(), SSupprimerLeService, SSupprimerLesServices);
}

int32_t TServicesConfigAdminWindows::CouleurEtat(uint32_t etat, int32_t couleurPolice) {
  if (ArreteOuSuspendu(etat)) return kCouleurEtatArrete;
  // A service being started already has the colour of a running one, which is why EnAttente is not
  // used here.
  if (etat == kDemarrageEnCours || etat == kDemarre) return kCouleurEtatDemarre;
  // 33023 is 0x0080FF, that is blue 0, green 128, red 255: orange.
  if (etat == kArretEnCours || etat == kRepriseEnCours || etat == kPauseEnCours) return kCouleurEtatEnAttente;
  return couleurPolice;
}

std::vector<TypeInfosServiceNT> TServicesConfigAdminWindows::Selectionnes(bool (*etatVoulu)(uint32_t)) const {
  std::vector<TypeInfosServiceNT> resultat;
  for (const size_t ligne : FSelection)
    if (etatVoulu(FServices[ligne].Etat)) resultat.push_back(FServices[ligne]);
  return resultat;
}

void TServicesConfigAdminWindows::Agir(bool (*etatVoulu)(uint32_t), uint32_t etat, const TexteRessource& question1,
                                       const TexteRessource& questionN) {
  // Copies: every change reloads the list under them.
  const std::vector<TypeInfosServiceNT> services = Selectionnes(etatVoulu);
  if (services.empty()) return;
  const QString question = services.size() == 1 ? Format(question1, {services.front().Titre}) : questionN.Charger();
  // Any answer but yes leaves everything as it was. FSilencieux has no effect on this question.
  if (DemanderConfirmation(question, QString(), 0, FDictionnaire) != kResultatOui) return;
  // Services changed before a failure stay changed; nothing is rolled back.
  for (const TypeInfosServiceNT& s : services)
    if (!ChangerEtatService(s, etat)) break;
}

void TServicesConfigAdminWindows::LancerServices() {
  Agir(ArreteOuSuspendu, kEtatServiceDemarre, SDemarrerServiceQuestion, SDemarrerServicesQuestion);
}

void TServicesConfigAdminWindows::ArreterServices() {
  Agir(EnMarche, kEtatServiceArrete, SArreterServiceQuestion, SArreterServicesQuestion);
}

void TServicesConfigAdminWindows::SupprimerServices() {
  Agir(ArreteOuSuspendu, kEtatServiceSupprime, SSupprimerServiceQuestion, SSupprimerServicesQuestion);
}

int32_t TServicesConfigAdminWindows::Message(const QString& texte) {
  if (FSilencieux) return kResultatOk;
  return AfficherMessage(texte, 0, FDictionnaire);
}

// The service must not be an element of FServices: the reload replaces that list, and the title is
// still read afterwards for the message. Callers pass a copy.
bool TServicesConfigAdminWindows::ChangerEtatService(const TypeInfosServiceNT& service, uint32_t etat) {
  const auto actualiser = [this] {
    if (FActualiser)
      FActualiser();
    else
      ActualiserServices();
  };
  try {
    uint32_t obtenu = 0;
    uint32_t code = 0;
    const bool reussi = TSCM::ChangerEtatServiceNT(service.Ident, etat, FAttente, obtenu, code);
    // Reloads before any message, so that the window behind it already shows the state reached.
    actualiser();
    if (reussi) return true;
    QString texte;
    // A service still in transition is reported as slow whatever the code says. The specific codes
    // are considered only for a start request.
    if (EnAttente(obtenu))
      texte = Format(SOperationServiceTarde, {service.Titre});
    else if (etat == kEtatServiceDemarre && code == RA_MiseAJour)
      texte = Format(SServiceEnMiseAJour, {service.Titre});
    else if (etat == kEtatServiceDemarre && code == RA_TropInstancesLancees)
      texte = SNombreMaxInstancesAtteint.Charger();
    else if (etat == kEtatServiceDemarre && code == RA_ServeurMemeContexteExecution)
      texte = SDeuxServeursMemeLigne.Charger();
    else
      texte = Format(SOperationServiceImpossible, {service.Titre});
    Message(texte);
    return false;
  } catch (const Exception& e) {
    // An exception from the state change skips the reload above, so it is done here.
    actualiser();
    Message(Format(SOperationServiceImpossible, {service.Titre}) + u"\r\n"_qs + e.Message());
    return false;
  }
}

bool TServicesConfigAdminWindows::ChangerEtatServiceParIdentifiant(const QString& identifiant, uint32_t etat) {
  TypeInfosServiceNT service;
  // Gives no message itself; ExecuterActionService reports the failure with its general text.
  if (!TSCM::GetInfosServiceNT(identifiant, service)) return false;
  return ChangerEtatService(service, etat);
}

bool TServicesConfigAdminWindows::ExecuterActionService(const TypeParamGestionServiceWindows& action, bool silencieux,
                                                        bool sansMessageReussite) {
  // Restores the flag on every exit, exceptions included. The members are initialised in order:
  // the reference is bound, then std::exchange sets the new value and hands back the former one.
  struct TSilence {
    bool& drapeau;
    bool precedent;
    ~TSilence() { drapeau = precedent; }
  } silence{FSilencieux, std::exchange(FSilencieux, silencieux)};
  bool reussi = false;
  QString texteReussite;
  switch (action.Action) {
    // Nothing to do counts as a success, and the empty text means no message.
    case GASW_Aucune: reussi = true; break;
    case GASW_Creation:
    case GASW_CreationDemarrage:
      // Root runs what is registered here: a program that another account
      // could change is refused.
      reussi = plateforme::ProgrammeServiceDeConfiance(action.Executable) &&
               TSCM::InstallerServiceNT(action.Identifiant, action.Titre, action.Description, action.Executable,
                                        action.LigneDeCommande, QString(), action.Dependances, true, true);
      if (reussi) {
        texteReussite = Format(SServiceInstalle, {action.NomApplication});
        // If the start fails, the service stays installed but the action as a whole fails, so the
        // installation message already prepared is not shown.
        if (action.Action == GASW_CreationDemarrage)
          reussi = ChangerEtatServiceParIdentifiant(action.Identifiant, kEtatServiceDemarre);
      }
      break;
    case GASW_Suppression:
      reussi = TSCM::DesinstallerServiceNT(action.Identifiant);
      if (reussi) texteReussite = Format(SServiceDesinstalle, {action.NomApplication});
      break;
    case GASW_SuppressionServicesWindowsOrvane:
      // Counts as a success once the call returns; a message appears only if the call has filled
      // texteReussite.
      TSCM::DesinstallerServicesOrvane(action.CritereTitre, texteReussite);
      reussi = true;
      break;
    case GASW_Demarrage: reussi = ChangerEtatServiceParIdentifiant(action.Identifiant, kEtatServiceDemarre); break;
    case GASW_Arret: reussi = ChangerEtatServiceParIdentifiant(action.Identifiant, kEtatServiceArrete); break;
  }
  // Put back before the closing messages, so that they follow the silence that was in force before
  // this action. The destructor later writes the same value again.
  FSilencieux = silence.precedent;
  if (!silencieux) {
    if (!reussi)
      Message(SRenouvelerOperation.Charger());
    else if (!texteReussite.isEmpty() && !sansMessageReussite)
      Message(texteReussite);
  }
  return reussi;
}

}  // namespace orvane
