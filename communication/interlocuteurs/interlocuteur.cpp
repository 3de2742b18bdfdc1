/*
 * Builds a routing end point, switches it between connected and disconnected, and manages the
 * services of an image. The route table is the connection state: the own route is added first, and
 * emptying the table is what disconnects. Incoming messages are decoded here and come back through
 * the private handlers. An ordinary interlocutor has its services ready from construction, while
 * an image goes from none to in progress to ready through InitialiserServices, and back to none on
 * release, failure or disconnection.
 */
#include "communication/interlocuteurs/interlocuteur.h"

#include "communication/interlocuteurs/abonne_interlocuteur_contrat.h"
#include "communication/interlocuteurs/service_invocable.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/fabrique_guid.h"
#include "foundation/base/format.h"
#include "platform/systeme/horloge.h"
#include "serialisation/metadata/formats_serialisation.h"

#include <limits>
#include <utility>

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SDescriptionInterlocuteur, "{\"type\":\"endpoint\",\"id\":\"%0:s\",\"attributes\":\"0x%1:.8x\"}");

}  // namespace

// FIdentifiant is declared before FIdInterlocuteurOrig, so it already holds the new GUID when a
// null origin falls back on it. Keep that order in the class.
TInterlocuteur::TInterlocuteur(int32_t fonctions, IInterface* connecteur, TDocumentDom documentAttache,
                               bool isolationActive, const TGUID& idIsolation,
                               TypeClasseFormatSerialisation formatSerialisation, bool image,
                               const TGUID& idInterlocuteurOrig, const TGUID& idInterlocuteurDeclarant)
    : TObjetInterfacable(true),
      FFonctions(fonctions),
      FConnecteur(Interroger<IConnecteurInterlocuteur>(connecteur)),
      FDocumentAttache(std::move(documentAttache)),
      FImage(image),
      FIsolationActive(isolationActive),
      FIdIsolation(idIsolation),
      FFormatSerialisation(formatSerialisation ? formatSerialisation : TFSTout::Classe()),
      FListeProxies(std::make_unique<TListeProxiesServicesInvocables>()),
      FGestionnaireCS(std::make_unique<TGestionnaireInvocateursMultiplesCS>()),
      FIdentifiant(TOvFactoryGUID::NouveauGUID()),
      FIdInterlocuteurOrig(idInterlocuteurOrig.IsNull() ? FIdentifiant : idInterlocuteurOrig),
      FIdInterlocuteurDeclarant(idInterlocuteurDeclarant),
      FSourceCompteur([] { return plateforme::CompteurMillisecondesOuZero(); }) {
  // The function bits are written as eight hexadecimal digits: 0x400 gives 0x00000400.
  FDescription = Format(SDescriptionInterlocuteur, {FIdentifiant.ToString(), static_cast<unsigned>(FFonctions)});
  if (!FImage) FEtatServices = EtatServicesPrets;
  FGestionnaireReponses = Creer<TGestionnaireReponsesServicesInvocables>();
  FAbonnes = TInvocateurMultiple::Creer<IAbonneInterlocuteur>(geiAbandonner);
  // Connecting comes last because it uses the identifier, the proxy list and the multicast manager
  // set up above.
  SetConnecte(true);
}

TInterlocuteur::~TInterlocuteur() = default;

bool TInterlocuteur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInterlocuteur, IAvecGestionDonneesAnnexes>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void TInterlocuteur::TransmettreMessage(IIntermediaire* emetteur, const TGUID& source, const TGUID& cible,
                                        int32_t numero, int32_t autorisations, QByteArray corps) {
  // Handling may disconnect this interlocutor and drop its own route.
  const IPtr<IInterlocuteur> garde(this);
  // A peer's first message through a channel is its declaration: whatever it
  // is, the channel waits no more (a declaration has had its way with it).
  try {
    LireMessageInterlocuteur(*this, this, emetteur, source, cible, numero, autorisations, std::move(corps));
  } catch (...) {
    // The channel leaves the waiting list on failure too; otherwise it would stay there and never
    // count as a neighbour.
    SortirCanalEnAttente(emetteur);
    throw;
  }
  SortirCanalEnAttente(emetteur);
}

QByteArray TInterlocuteur::GetInfoAttachee() {
  // Empty bytes serve as the "not made yet" mark, so a later change to the document does not show
  // once they are filled.
  if (FInfoAttachee.isEmpty() && FDocumentAttache) FInfoAttachee = FDocumentAttache.xml().toUtf8();
  return FInfoAttachee;
}

void TInterlocuteur::SetSourceContexteSerialisation(IInterface* source) {
  FSourceContexteSerialisation = source;
  FContexteSerialisation = nullptr;
}

IPtr<IContexteSerialisation> TInterlocuteur::GetContexteSerialisation() {
  if (!FContexteSerialisation) {
    FContexteSerialisation =
        Creer<TContexteSerialisation>(Interroger<IContexteSerialisation>(FSourceContexteSerialisation).get());
    FContexteSerialisation->SetInterfaceNommee(u"Interlocuteur"_qs, static_cast<IInterlocuteur*>(this));
  }
  return FContexteSerialisation;
}

void TInterlocuteur::SetConnecte(bool connecte) {
  if (connecte == GetConnecte()) return;
  if (connecte) {
    TypeInfoRoutageInterlocuteur propre;
    propre.Cible = this;
    propre.IdIsolation = FIdIsolation;
    AjouterRoute(FIdentifiant, std::move(propre));
    if (!FImage) {
      // The built-in services live as long as their proxies stay in the list.
      Creer<TServiceGestionProxies>(FListeProxies.get(), FGestionnaireCS.get(),
                                    static_cast<IAvecGestionDonneesAnnexes*>(this), FFormatSerialisation);
      Creer<TServiceVerificationContraintesApplicatives>(FListeProxies.get(), static_cast<IInterlocuteur*>(this));
    }
    return;
  }
  // The own route holds this object; so may the routes of others.
  const IPtr<IInterlocuteur> garde(this);
  // The order matters from here on: the withdrawal below needs the routes still in place to list
  // them and reach the neighbours, so the tables are cleared only after it.
  FGestionnaireCS->ViderListeProxies();
  FListeProxies->Vider();
  // Back to none, so that an image can retrieve its services again after a reconnection. Other
  // interlocutors stay ready, and their built-in services are made again on connecting.
  if (FImage) FEtatServices = EtatServicesAucun;
  FContexteSerialisation = nullptr;
  RetirerInterlocuteursConnectes(ListerInterlocuteursConnectes(nullptr, false), nullptr);
  FInterlocuteursConnectes.clear();
  FInterlocuteursConnectesPrecedents.clear();
  FRoutes.clear();
  FOrdreRoutes.clear();
  FCanauxEnAttente.clear();
  if (!FGestionnaireReponses->EstVide())
    FGestionnaireReponses->Interrompre(0, true, SCanalCommunicationFermeInterlocuteur.Charger());
  // This cannot recurse, since SetConnecteurActif calls SetConnecte only when activating.
  SetConnecteurActif(false);
}

bool TInterlocuteur::GetConnecteurActif() { return !FImage && FConnecteur && FConnecteur->EstActif(); }

void TInterlocuteur::SetConnecteurActif(bool actif) {
  if (FImage || !FConnecteur) return;
  FConnecteur->Activer(actif);
  if (actif) SetConnecte(true);
}

QByteArray TInterlocuteur::SerialiserException(const std::exception& exception) {
  // The qualification is needed: the class has a member of the same name that would hide the free
  // function.
  return ::orvane::SerialiserExceptionReponse(exception, GetContexteSerialisation().get());
}

std::unique_ptr<EExceptionSerialisable> TInterlocuteur::DeserialiserException(const QByteArray& donnees) {
  return DeserialiserExceptionReponse(donnees, GetContexteSerialisation().get());
}

void TInterlocuteur::Bloquer(const TGUID& source, int32_t minutes, const QString& raison) {
  // Widening to 64 bits comes before the product, as 35792 minutes already exceed 32 bits in
  // milliseconds. With the counter at 1000000, 5 minutes end at 1300000. Zero gives a limit that
  // the counter does not pass.
  const int64_t fin = minutes == 0 ? std::numeric_limits<int64_t>::max() : FSourceCompteur() + int64_t{minutes} * 60000;
  FBlocages.push_back({source, fin, raison});
}

void TInterlocuteur::PurgerBlocages() {
  const int64_t maintenant = FSourceCompteur();
  // Walking backwards lets an erase shift only entries already examined.
  for (auto i = FBlocages.size(); i-- > 0;) {
    // A blocking still holds at the exact tick of its limit. One without a time limit is dropped
    // as well once its source has no route.
    if (FBlocages[i].TickcountMax < maintenant || !FRoutes.contains(FBlocages[i].IdSource))
      FBlocages.erase(FBlocages.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void TInterlocuteur::InitialiserServices(TGestionnaireInvocateursMultiplesCS* gestionnaire) {
  // Also returns while a retrieval is in progress, so a nested call does not start a second one.
  if (FEtatServices != EtatServicesAucun || !GetConnecte()) return;
  const IPtr<IInterlocuteur> garde(this);
  FEtatServices = EtatServicesEnCours;
  try {
    const IPtr<IFabriqueInvocateursInterlocuteurs> fabrique = GetFabriqueInvocateurs();
    if (!fabrique) throw Exception(SServicesImageSansFabrique);
    // The invoker aims at the identifier of origin, because the image's own identifier is a new
    // local GUID.
    const IPtr<IInvocateurService> invocateur = fabrique->CreerInvocateur(this, FIdInterlocuteurOrig, 0, 0);
    FGestionDonneesAnnexes = nullptr;
    RecupererProxiesDistants(FListeProxies.get(), invocateur.get(), FGestionnaireCS.get(), FFormatSerialisation,
                             FGestionDonneesAnnexes);
    // A disconnection while waiting for the peer resets the state.
    if (FEtatServices != EtatServicesAucun) {
      // Inside the try on purpose: if delivering a queued notification fails, the catch below
      // takes the services down again.
      TerminerInitialisationServices(gestionnaire);
    } else {
      // The disconnection emptied both lists, but the retrieval may have filled them since.
      FGestionnaireCS->ViderListeProxies();
      FListeProxies->Vider();
    }
  } catch (...) {
    FEtatServices = EtatServicesAucun;
    FGestionnaireCS->ViderListeProxies();
    FListeProxies->Vider();
    throw;
  }
}

void TInterlocuteur::LibererServices(TGestionnaireInvocateursMultiplesCS* gestionnaire) {
  if (!FImage) return;
  // Must precede the emptying below, since the proxies to unsubscribe are found through
  // FGestionnaireCS.
  if (gestionnaire) gestionnaire->DesabonnerProxies(*FGestionnaireCS);
  FEtatServices = EtatServicesAucun;
  FGestionnaireCS->ViderListeProxies();
  FListeProxies->Vider();
}

void TInterlocuteur::Tracer(const QString& message) { InvocateurDe<IAbonneInterlocuteur>(FAbonnes)->SurTrace(message); }

}  // namespace orvane
