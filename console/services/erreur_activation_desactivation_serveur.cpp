/*
 * Carries a server's refusal across serialisation and turns it into a console reaction. Each class
 * writes its parent's fields first and then its own, and reads them back in the same order. The
 * caller catches the exception and calls GererErreur, which may show the message, relax one check
 * in the context or name a page; its result says whether to try again. The descriptor table at the
 * end supplies the classes to declare before such exceptions can be read.
 */
#include "console/services/erreur_activation_desactivation_serveur.h"

#include "application/messages/message_simple.h"
#include "foundation/base/format.h"
#include "foundation/services_systeme/mode_service.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/registry/dictionnaire_extensions.h"

namespace orvane {

namespace {

// What a system service shows instead of a message that waits for an answer.
constexpr int32_t kDelaiMessageService = 10000;
constexpr uint8_t kOptionMessageService = 1;

// Ends each line of the composed message, so the closing question starts on a line of its own.
const QString kFinDeLigne = u"\r\n"_qs;

// The display name of the application of that kind within the console's product.
QString NomApplication(TypeGenreApplicationOrvane genre) {
  IPtr<IInformationApplication> console;
  // Without a registered information extension the name is empty, and the sentence is still
  // composed around the gap.
  if (!TSingletonDictionnaireExtensions::TryGetExtension(console)) return QString();
  return console->TexteVersionProduit(console->Version(), 0, OTV_Titre, console->Produit(), genre);
}

// The line of one kind of connected application; none for a count of 0.
QString LigneApplications(int32_t nombre, TypeGenreApplicationOrvane genre, const TexteRessource& un) {
  if (nombre <= 0) return QString();
  const QString nom = NomApplication(genre);
  // The singular sentence is the caller's, while the plural one is common: a count of 3 gives "3
  // <nom> sont connectés.", whichever singular text was passed.
  return (nombre == 1 ? Format(un, {nom}) : Format(SApplicationsConnectees, {nombre, nom})) + kFinDeLigne;
}

}  // namespace

// The order of the writes is the format: Deserialiser must read the same types in the same order,
// and a field added to one needs its match in the other. Descendants call this first, so their own
// fields follow these.
void EErreurActivationDesactivationServeur::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Serialiser(formateur, format);
  formateur->EcrireChaine(FTitre);
  formateur->EcrireBooleen(FRecuperable);
}

void EErreurActivationDesactivationServeur::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Deserialiser(formateur, format);
  FTitre = formateur->LireChaine();
  FRecuperable = formateur->LireBooleen();
}

void EErreurActivationDesactivationServeur::AfficherMessageDErreur() const {
  // A service must not block on a click, so its message closes after kDelaiMessageService, 10000
  // ms. The interactive branch has no such delay.
  if (TSingletonServiceNTOrvane::EstLance()) {
    AfficherMessageAvecDelai(Message(), FTitre, kDelaiMessageService, tmsMessage, kBoutonMessageOk, true,
                             kModaliteImmediate, kOptionMessageService);
  } else {
    AfficherMessageAvecTitre(Message(), FTitre);
  }
}

// A recoverable refusal that reaches this handler is not shown, and the false result still stops
// the attempt. Neither the context nor the page is touched.
bool EErreurActivationServeur::GererErreur(TypeContexteActivation& /*contexte*/, QString& /*page*/) const {
  if (!FRecuperable) AfficherMessageDErreur();
  return false;
}

// Same rule as for activation, on the deactivation context.
bool EErreurDesactivationServeur::GererErreur(TypeContexteDesactivation& /*contexte*/, QString& /*page*/) const {
  if (!FRecuperable) AfficherMessageDErreur();
  return false;
}

// Only the two fields of this class are written here; the parent call puts the message, title and
// recoverable flag ahead of them.
void EErreurMiseEnServiceEmplacementBaseInaproprie::Serialiser(IFormatter* formateur,
                                                               TypeClasseFormatSerialisation format) {
  EErreurRecuperableActivationServeur::Serialiser(formateur, format);
  formateur->EcrireChaine(FNomBase);
  formateur->EcrireBooleen(FDisqueReseau);
}

void EErreurMiseEnServiceEmplacementBaseInaproprie::Deserialiser(IFormatter* formateur,
                                                                 TypeClasseFormatSerialisation format) {
  EErreurRecuperableActivationServeur::Deserialiser(formateur, format);
  FNomBase = formateur->LireChaine();
  FDisqueReseau = formateur->LireBooleen();
}

// Shows the message whatever FRecuperable says, unlike the inherited handler.
bool EErreurMiseEnServiceEmplacementBaseInaproprie::GererErreur(TypeContexteActivation& contexte,
                                                                QString& /*page*/) const {
  AfficherMessageDErreur();
  // The context is the caller's own object, so the retry goes out with this check off. Returning
  // true without clearing it could bring the same refusal back again and again.
  contexte.VerifierEmplacementBase = false;
  return true;
}

bool EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage::GererErreur(TypeContexteActivation& contexte,
                                                                           QString& page) const {
  const bool resultat = EErreurNonRecuperableActivationServeur::GererErreur(contexte, page);
  // Set after the inherited handling and whatever its result, so the page is named even when a
  // recoverable flag kept the message from being shown.
  page = QString::fromUtf16(kPageSauvegardeEtArchivage);
  return resultat;
}

bool EErreurMiseEnServiceParametresDelegationsIncorrects::GererErreur(TypeContexteActivation& contexte,
                                                                      QString& page) const {
  const bool resultat = EErreurNonRecuperableActivationServeur::GererErreur(contexte, page);
  // Replaces the page the caller had put in by default; the result remains the inherited one, so
  // no new attempt is requested.
  page = QString::fromUtf16(kPageDeleguerAuthentification);
  return resultat;
}

// The counts travel as five bare integers without names, so their order alone tells them apart;
// swapping two would go unnoticed and give wrong figures on the other side.
void EErreurArretMiseEnServiceClientsConnectes::Serialiser(IFormatter* formateur,
                                                           TypeClasseFormatSerialisation format) {
  EErreurRecuperableDesactivationServeur::Serialiser(formateur, format);
  formateur->EcrireChaine(FNomServeurDonnees);
  formateur->EcrireInteger(FDecompteSessions.NbClientsLourd);
  formateur->EcrireInteger(FDecompteSessions.NbServeursHttp);
  formateur->EcrireInteger(FDecompteSessions.NbServicesWeb);
  formateur->EcrireInteger(FDecompteSessions.NbRelais);
  formateur->EcrireInteger(FDecompteSessions.NbServeurs);
}

void EErreurArretMiseEnServiceClientsConnectes::Deserialiser(IFormatter* formateur,
                                                             TypeClasseFormatSerialisation format) {
  EErreurRecuperableDesactivationServeur::Deserialiser(formateur, format);
  FNomServeurDonnees = formateur->LireChaine();
  // Resets the whole structure first, so that a count absent from the stream reads as its default
  // and not as a value left in a reused object.
  FDecompteSessions = TypeDecompteSessions{};
  FDecompteSessions.NbClientsLourd = formateur->LireInteger();
  FDecompteSessions.NbServeursHttp = formateur->LireInteger();
  FDecompteSessions.NbServicesWeb = formateur->LireInteger();
  FDecompteSessions.NbRelais = formateur->LireInteger();
  FDecompteSessions.NbServeurs = formateur->LireInteger();
}

bool EErreurArretMiseEnServiceClientsConnectes::GererErreur(TypeContexteDesactivation& contexte,
                                                            QString& /*page*/) const {
  // Any answer other than yes leaves the context as it was and gives up. The text shown is
  // Message(), received with the exception, and not MessageErreur().
  if (DemanderConfirmation(Message(), FTitre) != kResultatOui) return false;
  // Relaxed only after the user agreed, so the next request is no longer refused for connected
  // clients.
  contexte.VerifierClients = false;
  return true;
}

// Builds the text line by line, then adds the question. With two heavy clients and one relay it
// gives "2 utilisateurs sont connectés.", "Un <nom> est connecté." and the question. NbServeurs
// takes no part in it.
QString EErreurArretMiseEnServiceClientsConnectesKel::MessageErreur() const {
  QString message;
  const int32_t lourds = FDecompteSessions.NbClientsLourd;
  // Heavy clients are counted as users, without an application name, so they do not go through
  // LigneApplications; a count of 0 adds nothing.
  if (lourds == 1) {
    message += SUnUtilisateurConnecte.Charger() + kFinDeLigne;
  } else if (lourds > 1) {
    message += Format(SUtilisateursConnectes, {lourds}) + kFinDeLigne;
  }
  message += LigneApplications(FDecompteSessions.NbServeursHttp, GAI_ServeurHttp, SBasePublieeSurInternet);
  message += LigneApplications(FDecompteSessions.NbServicesWeb, GAI_ServiceWeb, SBasePublieeSurInternet);
  message += LigneApplications(FDecompteSessions.NbRelais, GAI_Relais, SUnRelaisConnecte);
  // FGenreApplication is not serialised, so an exception read from a stream keeps the default kind
  // and gets the server's question.
  message += FGenreApplication == GAI_Relais ? SConfirmerArretRelais.Charger() : SConfirmerArretServeur.Charger();
  return message;
}

// Built once, at the first call, and holds the addresses of the descriptors, which must outlive
// it. Parents stand before their descendants. A new class of the family needs a row here, or the
// declaration loop below passes it by.
const std::vector<const TDescripteurClasseException*>& DescripteursErreursActivationServeur() {
  static const std::vector<const TDescripteurClasseException*> descripteurs = {
      &EErreurActivationDesactivationServeur::DescripteurClasse(),
      &EErreurActivationServeur::DescripteurClasse(),
      &EErreurDesactivationServeur::DescripteurClasse(),
      &EErreurRecuperableActivationServeur::DescripteurClasse(),
      &EErreurNonRecuperableActivationServeur::DescripteurClasse(),
      &EErreurRecuperableDesactivationServeur::DescripteurClasse(),
      &EErreurNonRecuperableDesactivationServeur::DescripteurClasse(),
      &EErreurMiseEnServiceEmplacementBaseInaproprie::DescripteurClasse(),
      &EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage::DescripteurClasse(),
      &EErreurMiseEnServiceEmplacementSauvegardeEnLectureSeule::DescripteurClasse(),
      &EErreurMiseEnServiceEmplacementArchivageEnLectureSeule::DescripteurClasse(),
      &EErreurMiseEnServiceBaseNonChargee::DescripteurClasse(),
      &EErreurMiseEnServiceFichierInaccessible::DescripteurClasse(),
      &EErreurMiseEnServiceBaseNonSauvee::DescripteurClasse(),
      &EErreurMiseEnServiceFichiersBaseInvalides::DescripteurClasse(),
      &EErreurMiseEnServiceFormatFichierInconnu::DescripteurClasse(),
      &EErreurMiseEnServiceArchiveOuverte::DescripteurClasse(),
      &EErreurMiseEnServiceMdPAdminNonValide::DescripteurClasse(),
      &EErreurMiseEnServiceServiceNTPresent::DescripteurClasse(),
      &EErreurMiseEnServiceServeurDonneesSansNomPublie::DescripteurClasse(),
      &EErreurMiseEnServiceParametresSecuriteIncorrects::DescripteurClasse(),
      &EErreurMiseEnServiceParametresDelegationsIncorrects::DescripteurClasse(),
      &EErreurArretMiseEnServiceClientEnModeExclusif::DescripteurClasse(),
      &EErreurArretMiseEnServiceClientsConnectes::DescripteurClasse(),
      &EErreurArretMiseEnServiceClientsConnectesKel::DescripteurClasse(),
  };
  return descripteurs;
}

// Follows the table's order, so a parent is declared before the classes derived from it.
void DeclarerMetaInfosErreursActivationServeur() {
  for (const TDescripteurClasseException* descripteur : DescripteursErreursActivationServeur())
    DeclarerMetaInfoClasse(*descripteur);
}

}  // namespace orvane
