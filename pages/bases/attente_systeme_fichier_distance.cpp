/*
 * Each blocking call makes one wait object under a fresh GUID, sends the request through the proxy
 * with that GUID, then hands the object to the application's wait as its end condition. Answers
 * come in through the SurReponse methods and SurException, which pass Accepter before they store
 * anything. FTermine ends the wait, whether set by an answer, a server error, a shutdown or the
 * deadline, and a non-empty FErreur turns the end into an exception. FTermine is not reset, so a
 * wait object serves a single call.
 */
#include "pages/bases/attente_systeme_fichier_distance.h"

#include "communication/interlocuteurs/curseur_ecran.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/fabrique_guid.h"
#include "foundation/systeme/fichiers.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <memory>

namespace orvane {

namespace {

// A wait given by the caller wins; the registry is asked only when it is null. The result can
// still be null, so Attendre tests it before use.
IPtr<IAttente> AttenteDe(IAttente* attente) {
  IPtr<IAttente> a(attente);
  if (!a) TSingletonDictionnaireExtensions::TryGetExtension(a);
  return a;
}

// Puts the hourglass up for its scope and the remembered cursor back.
class TSablier {
 public:
  // The old cursor is read in the initialiser list, before the body replaces it; the other way
  // round the destructor would restore the hourglass. Scopes can nest: an inner one remembers the
  // hourglass and the outer one brings back the original cursor.
  TSablier() : FAncien(CurseurEcran()) { DefinirCurseurEcran(kCurseurSablier); }
  ~TSablier() { DefinirCurseurEcran(FAncien); }
  // A copy would put the old cursor back a second time, over whatever had been set since.
  TSablier(const TSablier&) = delete;
  TSablier& operator=(const TSablier&) = delete;

 private:
  int32_t FAncien;
};

}  // namespace

TAttenteSystemeFichierADistance::TAttenteSystemeFichierADistance(const TGUID& idAppel, IInvocateurMultiple* multicast,
                                                                 IAttente* attente, TSourceCompteur source)
    : TObjetInterfacable(false),
      FMulticast(multicast),
      FIdAppel(idAppel),
      FAttente(attente),
      FSource(std::move(source)) {
  // Subscribing comes last, once the identifier that answers are compared with is set. The cast
  // picks the interface pointer that Liberateur passes again to Desabonner, so both must stay the
  // same. Without a multicast the object is still built, but no answer reaches it that way.
  if (FMulticast) FMulticast->Abonner(static_cast<IServiceNotifSystemeFichierADistance*>(this), false);
}

// Unsubscribing has to come before Free, or the multicast would keep a pointer to a freed object
// and deliver the next answer to it.
void TAttenteSystemeFichierADistance::Liberateur::operator()(TAttenteSystemeFichierADistance* attente) const {
  if (!attente) return;
  if (attente->FMulticast) attente->FMulticast->Desabonner(static_cast<IServiceNotifSystemeFichierADistance*>(attente));
  attente->FMulticast = nullptr;
  attente->Free();
}

TAttenteSystemeFichierADistance::TPtr TAttenteSystemeFichierADistance::Creer(const TGUID& idAppel,
                                                                             IInvocateurMultiple* multicast,
                                                                             IAttente* attente,
                                                                             TSourceCompteur source) {
  // The namespace prefix is needed: inside the class, plain Creer means this static method and
  // hides the free function.
  return TPtr(orvane::Creer<TAttenteSystemeFichierADistance>(idAppel, multicast, attente, std::move(source)));
}

// An interface added to the class must also be listed here, otherwise a query for it falls through
// to the base class.
bool TAttenteSystemeFichierADistance::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IConditionFinDAttente, IServiceNotifSystemeFichierADistance>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// Other calls share the multicast, so their answers arrive here too and are turned away by
// identifier. Once the wait has ended, even the right identifier is refused: an answer that comes
// after a time-out cannot replace the error. Callers must store their payload right after a true
// result, since the wait already counts as finished.
bool TAttenteSystemeFichierADistance::Accepter(const TGUID& idAppel) {
  if (FTermine || idAppel != FIdAppel) return false;
  FTermine = true;
  return true;
}

// The order decides who wins: an answer already accepted beats both a shutdown and a passed
// deadline, and a shutdown beats the deadline. The comparison is strict: with a start at 1000 the
// deadline is 46000, so a clock at 46000 still waits and 46001 gives the time-out.
bool TAttenteSystemeFichierADistance::EstAtteinte(bool arretDemande, bool) {
  if (FTermine) return true;
  if (arretDemande) {
    FErreur = SArretApplicationEnCours.Charger();
    FTermine = true;
  } else if (FSource() > FEcheance) {
    FErreur = SServeurTardeARepondre.Charger();
    FTermine = true;
  }
  return FTermine;
}

void TAttenteSystemeFichierADistance::Attendre() {
  {
    const TSablier sablier;
    // The deadline counts from here, not from the sending of the request. It must be set before
    // the wait starts, because EstAtteinte compares the clock with it and the initial 0 would time
    // out at once.
    FEcheance = FSource() + kDelaiAttenteSystemeFichierADistance;
    const IPtr<IAttente> attente = AttenteDe(FAttente.get());
    // Without a wait service nothing could hold the call until its answer, so it fails here
    // instead of returning default values. The hourglass is removed as the exception leaves the
    // block.
    if (!attente) throw Exception(SAucuneAttenteRecensee);
    attente->Attendre(this, kDelaiAttenteSystemeFichierADistance);
  }
  // The error is raised after the inner block, when the cursor is already restored.
  if (!FErreur.isEmpty()) throw Exception(FErreur);
}

TypeInfosServeur TAttenteSystemeFichierADistance::AttendreInfosServeur() {
  Attendre();
  return FInfosServeur;
}

// The shares have no field of their own: both the full server answer and the shares-only answer
// store them in FInfosServeur.
TDisqueOuPartageDynArray TAttenteSystemeFichierADistance::AttendrePartagesMemorises() {
  Attendre();
  return FInfosServeur.PartagesMemorises;
}

TFichierOuRepertoireDynArray TAttenteSystemeFichierADistance::AttendreRepertoiresEtFichiers() {
  Attendre();
  return FRepertoiresEtFichiers;
}

QStringList TAttenteSystemeFichierADistance::AttendreRepertoiresFils() {
  Attendre();
  return FRepertoiresFils;
}

// False is the server's answer about the path; a request that failed raises instead.
bool TAttenteSystemeFichierADistance::AttendreCheminAccessible() {
  Attendre();
  return FCheminAccessible;
}

bool TAttenteSystemeFichierADistance::AttendreDroitEcriture(QString& texteErreur) {
  Attendre();
  // The text is cleared when writing is allowed, even if the server sent one. If the wait raises,
  // the caller's string is left untouched.
  texteErreur = FDroitEcriture ? QString() : FErreurDroitEcriture;
  return FDroitEcriture;
}

QByteArray TAttenteSystemeFichierADistance::AttendreContenuFichier() {
  Attendre();
  return FContenuFichier;
}

bool TAttenteSystemeFichierADistance::AttendreEnregistrement() {
  Attendre();
  return FEnregistre;
}

void TAttenteSystemeFichierADistance::SurReponseInfosServeurAsync(const TGUID& identifiantAppel,
                                                                  const QString& nomUtilisateur,
                                                                  const QString& nomDomaine,
                                                                  const QString& nomMachineServeur,
                                                                  const TDisqueOuPartageDynArray& disquesLocaux,
                                                                  const TDisqueOuPartageDynArray& partagesMemorises) {
  if (!Accepter(identifiantAppel)) return;
  // The values are matched to the fields by position. The first three are all strings, so swapping
  // two would still compile and mix up user, domain and machine.
  FInfosServeur = TypeInfosServeur{nomUtilisateur, nomDomaine, nomMachineServeur, disquesLocaux, partagesMemorises};
}

void TAttenteSystemeFichierADistance::SurReponsePartageMemorisesAsync(
    const TGUID& identifiantAppel, const TDisqueOuPartageDynArray& disqueOuPartageDynArray) {
  if (!Accepter(identifiantAppel)) return;
  // Starting from an empty structure leaves the user, domain, machine and local disks blank, as
  // this answer carries only shares.
  FInfosServeur = TypeInfosServeur{};
  FInfosServeur.PartagesMemorises = disqueOuPartageDynArray;
}

void TAttenteSystemeFichierADistance::SurReponseEstUnCheminAccessibleAsync(const TGUID& identifiantAppel,
                                                                           bool cheminAccessible) {
  if (Accepter(identifiantAppel)) FCheminAccessible = cheminAccessible;
}

void TAttenteSystemeFichierADistance::SurReponseTestDroitEcritureFichierAsync(const TGUID& identifiantAppel,
                                                                              bool droitEcritureOK,
                                                                              const QString& texteErreur) {
  if (!Accepter(identifiantAppel)) return;
  FDroitEcriture = droitEcritureOK;
  FErreurDroitEcriture = texteErreur;
}

void TAttenteSystemeFichierADistance::SurReponseRepertoiresFilsAsync(const TGUID& identifiantAppel,
                                                                     std::span<const QString> repertoiresFils) {
  if (!Accepter(identifiantAppel)) return;
  // The span only borrows the strings, so they are copied into a list that outlives this callback.
  FRepertoiresFils = QStringList(repertoiresFils.begin(), repertoiresFils.end());
}

void TAttenteSystemeFichierADistance::SurReponseRepertoiresEtFichiersAsync(
    const TGUID& identifiantAppel, const TFichierOuRepertoireDynArray& repertoiresEtFichiers) {
  if (Accepter(identifiantAppel)) FRepertoiresEtFichiers = repertoiresEtFichiers;
}

// There is no payload to keep: accepting the answer ends the wait, and that alone tells the caller
// the operation succeeded. The other answers that carry only an identifier work the same way.
void TAttenteSystemeFichierADistance::SurReponseCreerDossierAsync(const TGUID& identifiantAppel) {
  Accepter(identifiantAppel);
}

void TAttenteSystemeFichierADistance::SurReponseRenommerDossierAsync(const TGUID& identifiantAppel) {
  Accepter(identifiantAppel);
}

void TAttenteSystemeFichierADistance::SurReponseDeclarerPartageAsync(const TGUID& identifiantAppel) {
  Accepter(identifiantAppel);
}

void TAttenteSystemeFichierADistance::SurReponseSupprimerDeclarationPartageAsync(const TGUID& identifiantAppel) {
  Accepter(identifiantAppel);
}

void TAttenteSystemeFichierADistance::SurReponseRecupererContenuFichierAsync(const TGUID& identifiantAppel,
                                                                             const TBytes& contenu) {
  if (Accepter(identifiantAppel)) FContenuFichier = contenu;
}

void TAttenteSystemeFichierADistance::SurReponseEnregistrerContenuFichierAsync(const TGUID& identifiantAppel,
                                                                               bool estEnregistre) {
  if (Accepter(identifiantAppel)) FEnregistre = estEnregistre;
}

// The message is stored only if the call is still open, and Attendre then raises it. An error for
// another call, or one that follows an accepted answer, is ignored.
void TAttenteSystemeFichierADistance::SurException(const TGUID& identifiantAppel, const QString& message) {
  if (Accepter(identifiantAppel)) FErreur = message;
}

// --- TClientSystemeFichierADistance

TClientSystemeFichierADistance::TClientSystemeFichierADistance(IServiceNotifSystemeFichierADistance* proxy,
                                                               IInvocateurMultiple* multicast, const QString& cible,
                                                               IAttente* attente, TSourceCompteur source)
    : FProxy(proxy), FMulticast(multicast), FCible(cible), FAttente(attente), FSource(std::move(source)) {}

// One request in the calling order: the wait object exists, subscribed,
// before the request leaves, and is freed however the wait ends.
template <class Requete, class Reponse>
auto TClientSystemeFichierADistance::Appeler(Requete&& requete, Reponse&& reponse) {
  // A default-constructed client has neither proxy nor multicast and is stopped here, before
  // anything is created or sent.
  if (!EstDefini()) throw Exception(SServiceSystemeFichierNonDefini);
  const TGUID id = TOvFactoryGUID::NouveauGUID();
  // Subscribing before the request leaves means that even an answer arriving during the send is
  // caught.
  const TAttenteSystemeFichierADistance::TPtr attente =
      TAttenteSystemeFichierADistance::Creer(id, FMulticast.get(), FAttente.get(), FSource);
  requete(id);
  // The deduced return type is a value, so the result is taken out before the wait object is
  // freed. It also lets the same template serve requests that return nothing. Because of the
  // deduction, this definition must stay above the methods that call it.
  return reponse(*attente);
}

// Capturing by reference is enough here, since both lambdas run before Appeler returns.
TypeInfosServeur TClientSystemeFichierADistance::GetInfosServeur() {
  return Appeler([&](const TGUID& id) { FProxy->GetInfosServeurAsync(FCible, id); },
                 [](TAttenteSystemeFichierADistance& a) { return a.AttendreInfosServeur(); });
}

TDisqueOuPartageDynArray TClientSystemeFichierADistance::GetPartagesMemorises() {
  return Appeler([&](const TGUID& id) { FProxy->GetPartageMemorisesAsync(FCible, id); },
                 [](TAttenteSystemeFichierADistance& a) { return a.AttendrePartagesMemorises(); });
}

bool TClientSystemeFichierADistance::EstUnCheminAccessible(const QString& chemin, bool estUnFichier,
                                                           bool verifierDroitEcrire) {
  return Appeler(
      [&](const TGUID& id) {
        FProxy->EstUnCheminAccessibleAsync(FCible, id, chemin, estUnFichier, verifierDroitEcrire);
      },
      [](TAttenteSystemeFichierADistance& a) { return a.AttendreCheminAccessible(); });
}

bool TClientSystemeFichierADistance::TesterDroitEcritureFichier(const QString& cheminComplet, QString& texteErreur) {
  // The second lambda captures texteErreur so that AttendreDroitEcriture can fill the caller's
  // string directly.
  return Appeler([&](const TGUID& id) { FProxy->TesterDroitEcritureFichierAsync(FCible, id, cheminComplet); },
                 [&](TAttenteSystemeFichierADistance& a) { return a.AttendreDroitEcriture(texteErreur); });
}

QStringList TClientSystemeFichierADistance::GetRepertoiresFils(const QString& repertoirePere, bool fichiersCaches) {
  return Appeler([&](const TGUID& id) { FProxy->GetRepertoiresFilsAsync(FCible, id, repertoirePere, fichiersCaches); },
                 [](TAttenteSystemeFichierADistance& a) { return a.AttendreRepertoiresFils(); });
}

TFichierOuRepertoireDynArray TClientSystemeFichierADistance::GetRepertoiresEtFichiers(const QString& repertoirePere,
                                                                                      const QStringList& filtres,
                                                                                      bool fichiersCaches) {
  return Appeler(
      [&](const TGUID& id) {
        // The span points into the caller's list without copying it; the list stays alive
        // throughout the blocking call.
        FProxy->GetRepertoiresEtFichiersAsync(
            FCible, id, repertoirePere, std::span<const QString>(filtres.constData(), filtres.size()), fichiersCaches);
      },
      [](TAttenteSystemeFichierADistance& a) { return a.AttendreRepertoiresEtFichiers(); });
}

// Returns only after the server has confirmed; a refusal sent through SurException is raised here
// with the server's message.
void TClientSystemeFichierADistance::CreerDossier(const QString& dossierPere, const QString& nouveauRepertoire) {
  Appeler([&](const TGUID& id) { FProxy->CreerDossierAsync(FCible, id, dossierPere, nouveauRepertoire); },
          [](TAttenteSystemeFichierADistance& a) { a.Attendre(); });
}

void TClientSystemeFichierADistance::RenommerDossier(const QString& dossierPere, const QString& ancienNom,
                                                     const QString& nouveauNom) {
  Appeler([&](const TGUID& id) { FProxy->RenommerDossierAsync(FCible, id, dossierPere, ancienNom, nouveauNom); },
          [](TAttenteSystemeFichierADistance& a) { a.Attendre(); });
}

void TClientSystemeFichierADistance::DeclarerPartage(const QString& partage) {
  Appeler([&](const TGUID& id) { FProxy->DeclarerPartageAsync(FCible, id, partage); },
          [](TAttenteSystemeFichierADistance& a) { a.Attendre(); });
}

void TClientSystemeFichierADistance::SupprimerDeclarationPartage(const QString& partage) {
  Appeler([&](const TGUID& id) { FProxy->SupprimerDeclarationPartageAsync(FCible, id, partage); },
          [](TAttenteSystemeFichierADistance& a) { a.Attendre(); });
}

QByteArray TClientSystemeFichierADistance::RecupererContenuFichier(const QString& chemin) {
  return Appeler([&](const TGUID& id) { FProxy->RecupererContenuFichierAsync(FCible, id, chemin); },
                 [](TAttenteSystemeFichierADistance& a) { return a.AttendreContenuFichier(); });
}

bool TClientSystemeFichierADistance::EnregistrerContenuFichier(const QString& chemin, const QByteArray& contenu) {
  // Content of exactly the limit passes and one byte more is refused. The test comes before
  // Appeler, so an oversized file gives this error even on a client without a proxy.
  if (contenu.size() > kTailleMaxContenuFichierADistance)
    throw Exception(SFichierTropGrandPourLeServeur,
                    {chemin, TFile::TailleEnChaine(uint64_t{kTailleMaxContenuFichierADistance})});
  return Appeler([&](const TGUID& id) { FProxy->EnregistrerContenuFichierAsync(FCible, id, chemin, contenu); },
                 [](TAttenteSystemeFichierADistance& a) { return a.AttendreEnregistrement(); });
}

}  // namespace orvane
