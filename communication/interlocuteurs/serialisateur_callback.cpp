/*
 * Carries an interface object across a call as a number. On the caller's side, Ecrire puts the
 * object behind a generic proxy, registers a subscriber for it with the interlocutor and writes
 * the number obtained. On the receiver's side, Lire turns that number into a proxy whose invoker
 * is bound to it, and calls made there come back through SurReponse. Between the two, a per-thread
 * collection notes what Ecrire registers, so that a failed call can end the exchanges still open.
 * Deserialiser must have run with an interlocutor in the context before Lire can rebuild a non-nil
 * object.
 */
#include "communication/interlocuteurs/serialisateur_callback.h"

#include "communication/interlocuteurs/interlocuteur.h"
#include "foundation/base/exceptions.h"
#include "serialisation/metadata/contexte_serialisation.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/services_invocables/trame_appel.h"

namespace orvane {

namespace {

const QString& NomInterlocuteur() {
  static const QString nom = QStringLiteral("Interlocuteur");
  return nom;
}

// The interlocutor that the formatter's context names; nil when none.
IPtr<IInterlocuteur> InterlocuteurDuContexte(IFormatter* formateur) {
  // The lookup can fail at three points: no suitable context, no object under the name, or an
  // object that does not answer IInterlocuteur. Ecrire and Lire turn nil into an exception, while
  // Deserialiser lets it pass.
  const IPtr<IContexteSerialisation> contexte = Interroger<IContexteSerialisation>(formateur->GetContexte().get());
  IPtr<IInterface> interlocuteur;
  if (!contexte || !contexte->TryGetInterfaceNommee(NomInterlocuteur(), interlocuteur)) return nullptr;
  return Interroger<IInterlocuteur>(interlocuteur.get());
}

}  // namespace

// --- TAbonneReponseCallback ----------------------------------------------------------

TAbonneReponseCallback::TAbonneReponseCallback(IProxyServiceInvocable* proxy)
    : TObjetInterfacable(true), FProxy(proxy) {}

bool TAbonneReponseCallback::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IAbonneReponseServiceInvocable>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void TAbonneReponseCallback::SurReponse(int32_t indiceMethode, IInterface* contexteSerialisation,
                                        const QByteArray& octets, int32_t autorisations) {
  // Terminer empties FProxy, so a call that arrives after the end of the exchange does nothing.
  if (FProxy) FProxy->Executer(indiceMethode, contexteSerialisation, octets, autorisations);
}

void TAbonneReponseCallback::SurException(std::unique_ptr<Exception> /*exception*/) {}

// Besides releasing the proxy, the empty field is the mark by which
// TRappelsEnregistresAppel::Interrompre recognises an exchange that is already over.
void TAbonneReponseCallback::Terminer(bool /*lever*/, const QString& /*message*/) { FProxy = nullptr; }

// --- TRappelsEnregistresAppel --------------------------------------------------------

namespace {

// Head of this thread's chain of collections, linked through FPrecedente; Noter adds to the head
// alone.
thread_local TRappelsEnregistresAppel* gCollecteCourante = nullptr;

}  // namespace

// FPrecedente takes the old head in the initialiser, before the body replaces it; the other order
// would link the collection to itself.
TRappelsEnregistresAppel::TRappelsEnregistresAppel() : FPrecedente(gCollecteCourante) { gCollecteCourante = this; }

TRappelsEnregistresAppel::~TRappelsEnregistresAppel() { Arreter(); }

void TRappelsEnregistresAppel::Arreter() {
  // Arreter runs again from Interrompre and from the destructor, so a second call must leave the
  // head alone: by then it may belong to another collection.
  if (!FActive) return;
  FActive = false;
  if (gCollecteCourante == this) gCollecteCourante = FPrecedente;
}

void TRappelsEnregistresAppel::Noter(IGestionnaireReponsesServicesInvocables* gestionnaire, int32_t numero,
                                     TAbonneReponseCallback* abonne) {
  // With no collection on this thread the exchange is simply not noted. Otherwise the entry holds
  // its own references to the manager and the subscriber, which Interrompre uses after Ecrire has
  // returned.
  if (gCollecteCourante)
    gCollecteCourante->FRappels.push_back(
        {IPtr<IGestionnaireReponsesServicesInvocables>(gestionnaire), numero, IPtr<TAbonneReponseCallback>(abonne)});
}

void TRappelsEnregistresAppel::Interrompre() noexcept {
  Arreter();
  std::vector<Rappel> rappels;
  // Emptying the field first means that a second call finds nothing to end, and that the loop runs
  // over a list no one else can change.
  rappels.swap(FRappels);
  for (Rappel& r : rappels) {
    // An ended exchange has let its proxy go; its number is no longer ours.
    if (!r.abonne->GetProxy()) continue;
    // The try sits inside the loop so that one failing exchange does not keep the following ones
    // from being ended; the method is noexcept, so an escaping exception would terminate the
    // program.
    try {
      r.gestionnaire->Interrompre(r.numero, false, QString());
    } catch (...) {
      // The call's own failure is on its way; releasing an object does not replace it.
    }
  }
}

// --- TSerialisateurParametreCallback -------------------------------------------------

TSerialisateurParametreCallback::TSerialisateurParametreCallback(bool liberationAuto)
    : TSerialisateurParametreInterface(liberationAuto) {}

// The description is dereferenced for its GUID, so it must not be null here.
TSerialisateurParametreCallback::TSerialisateurParametreCallback(IInfoServiceInvocable* descriptionCallback)
    : TSerialisateurParametreCallback(descriptionCallback->GetGuidService(), descriptionCallback) {}

// FFabrique stays empty after construction, since only Deserialiser fills it: a serialiser built
// this way can write, but reading a non-zero number raises SCallbackSansFabrique.
TSerialisateurParametreCallback::TSerialisateurParametreCallback(const TGUID& guidInterface,
                                                                 IInfoServiceInvocable* descriptionCallback)
    : TSerialisateurParametreInterface(guidInterface), FInfoService(descriptionCallback) {}

IPtr<IConvertisseurInterfaceAsync> TSerialisateurParametreCallback::CreerConvertisseur() { return nullptr; }

IConvertisseurInterfaceAsync* TSerialisateurParametreCallback::Convertisseur() {
  // A separate flag is needed because nil is a valid result of CreerConvertisseur. The virtual
  // call also waits for first use, as a call from the constructor would not reach a derived
  // class's override.
  if (!FConvertisseurFait) {
    FConvertisseur = CreerConvertisseur();
    FConvertisseurFait = true;
  }
  return FConvertisseur.get();
}

void TSerialisateurParametreCallback::Ecrire(TConteneurParametre* conteneur, IFormatter* formateur,
                                             TypeClasseFormatSerialisation /*format*/, bool enPlace) {
  if (enPlace) return;
  IInterface* objet = LireInterfaceTrame(conteneur->AdresseValeur());
  if (!objet) {
    // 0 stands for nil in the stream, so an exchange numbered 0 would be read back as nil. This
    // case comes before the interlocutor lookup and works without one.
    formateur->EcrireEntier(0);
    return;
  }
  const IPtr<IInterlocuteur> interlocuteur = InterlocuteurDuContexte(formateur);
  if (!interlocuteur) throw Exception(SCallbackSansInterlocuteur);
  IPtr<IProxyServiceInvocable> proxy(
      Creer<TProxyGeneriqueServiceInvocable>(FInfoService.get(), TypesClientsCallback, true));
  IConvertisseurInterfaceAsync* convertisseur = Convertisseur();
  proxy->SetObjetService(convertisseur ? convertisseur->VersAsynchrone(objet).get() : objet);
  IPtr<TAbonneReponseCallback> abonne(Creer<TAbonneReponseCallback>(proxy.get()));
  const IPtr<IGestionnaireReponsesServicesInvocables> gestionnaire = interlocuteur->GetGestionnaireReponses();
  const int32_t numero = gestionnaire->Ajouter(abonne.get());
  // Noted before the number is written, so that a failure while writing still leaves the exchange
  // where Interrompre can find it.
  TRappelsEnregistresAppel::Noter(gestionnaire.get(), numero, abonne.get());
  formateur->EcrireEntier(numero);
}

void TSerialisateurParametreCallback::Lire(TConteneurParametre* conteneur, IFormatter* formateur,
                                           TypeClasseFormatSerialisation /*format*/, bool enPlace) {
  if (enPlace) return;
  const int32_t numero = formateur->LireEntier();
  if (numero == 0) {
    AffecterInterfaceTrame(conteneur->AdresseValeur(), nullptr);
    return;
  }
  const IPtr<IInterlocuteur> interlocuteur = InterlocuteurDuContexte(formateur);
  if (!interlocuteur) throw Exception(SCallbackSansInterlocuteur);
  if (!FFabrique) throw Exception(SCallbackSansFabrique);
  IPtr<TProxyGeneriqueServiceInvocable> proxy(
      Creer<TProxyGeneriqueServiceInvocable>(FInfoService.get(), TypesClientsCallback, true));
  // The number ties both sides together: if Ecrire registered the object under 7, this invoker is
  // created with 7 for the calling interlocutor. The callback bit is added to the description's
  // own special options.
  proxy->SetInvocateur(FFabrique
                           ->CreerInvocateur(interlocuteur.get(), interlocuteur->GetIdInterlocuteurAppelant(), numero,
                                             FInfoService->GetAutorisationsSpeciales() | AutorisationAppelCallback)
                           .get());
  IPtr<IInterface> valeur(static_cast<IProxyServiceInvocable*>(proxy.get()));
  if (IConvertisseurInterfaceAsync* convertisseur = Convertisseur())
    valeur = convertisseur->DepuisAsynchrone(valeur.get());
  AffecterInterfaceTrame(conteneur->AdresseValeur(), valeur.get());
}

void TSerialisateurParametreCallback::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // Inherited fields come first, then the description; Deserialiser reads in the same order, and
  // the two must change together.
  TSerialisateurParametreInterface::Serialiser(formateur, format);
  format->Serialiser(FInfoService.get(), formateur);
}

void TSerialisateurParametreCallback::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametreInterface::Deserialiser(formateur, format);
  IPtr<IInfoServiceInvocable> description(Creer<TInfoServiceInvocable>());
  format->Deserialiser(description.get(), formateur);
  // Assigned only once the description has been read in full, so an exception during reading
  // leaves the previous one in place.
  FInfoService = description;
  if (const IPtr<IInterlocuteur> interlocuteur = InterlocuteurDuContexte(formateur))
    FFabrique = interlocuteur->GetFabriqueInvocateurs();
  Convertisseur();
}

void TSerialisateurParametreCallback::SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametreInterface::SerialiserPourTrace(formateur, format);
  formateur->OuvrirElementEcriture(QStringLiteral("InfoService"));
  // Without a description the element is still opened and closed, and stays empty in the trace.
  if (FInfoService) format->Serialiser(FInfoService.get(), formateur);
  formateur->FermerElementEcriture();
}

}  // namespace orvane
