#include "communication/canaux/thread_communication.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <utility>

namespace orvane {

void TParamTraiterFinInitialisation::InvoquerAbonne(IAbonneSequenceurCommunication* abonne) {
  abonne->TraiterFinInitialisation();
}

// Strings are copied afresh: nothing is shared between the two threads.
TParamTraiterOuvertureCanal::TParamTraiterOuvertureCanal(TCanal canal, const QString& nomCanal)
    : FCanal(canal), FNomCanal(nomCanal.data(), nomCanal.size()) {}

void TParamTraiterOuvertureCanal::InvoquerAbonne(IAbonneSequenceurCommunication* abonne) {
  abonne->TraiterOuvertureCanal(FCanal, FNomCanal);
}

void TParamTraiterFermetureCanal::InvoquerAbonne(IAbonneSequenceurCommunication* abonne) {
  abonne->TraiterFermetureCanal(FCanal);
}

TParamTraiterReceptionDonnees::TParamTraiterReceptionDonnees(TCanal canal, QByteArray& donnees)
    : FCanal(canal), FDonnees(std::exchange(donnees, QByteArray())) {}

void TParamTraiterReceptionDonnees::InvoquerAbonne(IAbonneSequenceurCommunication* abonne) {
  abonne->TraiterReceptionDonnees(FCanal, FDonnees);
}

void TParamTraiterEnvoiDonnees::InvoquerAbonne(IAbonneSequenceurCommunication* abonne) {
  abonne->TraiterEnvoiDonnees(FCanal, FIdEchange);
}

void TParamTraiterDiffusionParametre::InvoquerAbonne(IAbonneSequenceurCommunication* abonne) {
  abonne->TraiterDiffusionParametre(FCanal, FParametre.get());
}

TParamTraiterTrace::TParamTraiterTrace(const QString& trace) : FTrace(trace.data(), trace.size()) {}

void TParamTraiterTrace::InvoquerAbonne(IAbonneSequenceurCommunication* abonne) { abonne->TraiterTrace(FTrace); }

TParamTraiterErreur::TParamTraiterErreur(TCanal canal, const QString& erreur)
    : FCanal(canal), FErreur(erreur.data(), erreur.size()) {}

void TParamTraiterErreur::InvoquerAbonne(IAbonneSequenceurCommunication* abonne) {
  abonne->TraiterErreur(FCanal, FErreur);
}

void TParamDeServiceCommunication::Annuler(IAbonneSequenceurCommunication*) {}

void TParamDemanderEnvoiDonnees::InvoquerSequenceur(TSequenceurCommunication* sequenceur) {
  sequenceur->DemanderEnvoiDonnees(FCanal, std::move(FDonnees), FIdEchange);
}

void TParamDemanderEnvoiDonnees::Annuler(IAbonneSequenceurCommunication* abonne) {
  if (FIdEchange != 0) abonne->TraiterErreur(FCanal, SCommunicationInterrompue.Charger());
}

void TParamDemanderDiffusionParametre::InvoquerSequenceur(TSequenceurCommunication* sequenceur) {
  sequenceur->DemanderDiffusionParametre(FCanal, FParametre.get());
}

void TParamDemanderDiffusionParametre::Annuler(IAbonneSequenceurCommunication* abonne) {
  abonne->TraiterDiffusionParametre(FCanal, FParametre.get());
}

TParamDemanderFermetureCanal::TParamDemanderFermetureCanal(TCanal canal, const QString& raison)
    : FCanal(canal), FRaison(raison.data(), raison.size()) {}

void TParamDemanderFermetureCanal::InvoquerSequenceur(TSequenceurCommunication* sequenceur) {
  sequenceur->DemanderFermetureCanal(FCanal, FRaison);
}

void TParamDemanderArret::InvoquerSequenceur(TSequenceurCommunication* sequenceur) {
  sequenceur->DemanderArret(FForcerFermeture);
}

bool TProxyAbonneSequenceurCommunication::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IAbonneSequenceurCommunication>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void TProxyAbonneSequenceurCommunication::TraiterFinInitialisation() {
  FThread->EmpilerParamPourService(new TParamTraiterFinInitialisation);
}

void TProxyAbonneSequenceurCommunication::TraiterOuvertureCanal(TCanal canal, const QString& nomCanal) {
  FThread->EmpilerParamPourService(new TParamTraiterOuvertureCanal(canal, nomCanal));
}

void TProxyAbonneSequenceurCommunication::TraiterFermetureCanal(TCanal canal) {
  FThread->EmpilerParamPourService(new TParamTraiterFermetureCanal(canal));
}

void TProxyAbonneSequenceurCommunication::TraiterReceptionDonnees(TCanal canal, QByteArray& donnees) {
  FThread->EmpilerParamPourService(new TParamTraiterReceptionDonnees(canal, donnees));
}

void TProxyAbonneSequenceurCommunication::TraiterEnvoiDonnees(TCanal canal, int32_t idEchange) {
  FThread->EmpilerParamPourService(new TParamTraiterEnvoiDonnees(canal, idEchange));
}

void TProxyAbonneSequenceurCommunication::TraiterDiffusionParametre(TCanal canal, IInterface* parametre) {
  FThread->EmpilerParamPourService(new TParamTraiterDiffusionParametre(canal, parametre));
}

void TProxyAbonneSequenceurCommunication::TraiterTrace(const QString& trace) {
  FThread->EmpilerParamPourService(new TParamTraiterTrace(trace));
}

void TProxyAbonneSequenceurCommunication::TraiterErreur(TCanal canal, const QString& erreur) {
  FThread->EmpilerParamPourService(new TParamTraiterErreur(canal, erreur));
}

void TParamCommandeTraiterPileParamDeService::TraiterFinOperation(int32_t, uint32_t) {
  FThread->TraiterPileParamDeService();
}

TThreadCommunication::TThreadCommunication(IReveilThread* reveilThreadService,
                                           IPointDAttacheCanauxCommunication* pointDAttache,
                                           bool encapsulerMessagesEnModeFlux)
    : TOvThread(reveilThreadService, false) {
  IPtr<IAbonneSequenceurCommunication> proxy(Creer<TProxyAbonneSequenceurCommunication>(this));
  FSequenceur = new TSequenceurCommunication(pointDAttache, proxy.get(), encapsulerMessagesEnModeFlux);
  FSequenceur->SetParamCommandes(new TParamCommandeTraiterPileParamDeService(this));
}

TThreadCommunication::~TThreadCommunication() {
  ArreterEtAttendre();
  // Before the loop whose descriptor it watches.
  FVeilleCanaux.reset();
  if (FSequenceur) {
    FSequenceur->DetruireParamCommandes();
    FreeAndNil(FSequenceur);
  }
  FPileParamDeServiceInterne.Vider(true);
  FPileParamDeService.Vider(true);
  FPileParamPourService.Vider(true);
}

void TThreadCommunication::Execute() {
  std::lock_guard verrou(FVerrouSequenceur);
  plateforme::TypeBoucleCompletion& boucle = FSequenceur->PortTerminaison();
  const auto finBoucle = [&] {
    FBoucleEnCours.store(false, std::memory_order_release);
    boucle.SetVerrouProprietaire(nullptr);
  };
  try {
    FSequenceur->Initialiser();
    // From here on the main thread may write while the loop sleeps.
    boucle.SetVerrouProprietaire(&FVerrouSequenceur);
    FBoucleEnCours.store(true, std::memory_order_release);
    FSequenceur->Boucler();
  } catch (...) {
    finBoucle();
    FSequenceur->Finaliser();
    throw;
  }
  finBoucle();
  FSequenceur->Finaliser();
}

void TThreadCommunication::TerminatedSet() { DemanderArret(true); }

void TThreadCommunication::EmpilerParamDeService(TParamDeServiceCommunication* requete) {
  {
    std::lock_guard verrou(FSectionCritique);
    FPileParamDeService.Empiler(requete);
    FDemandesDeService.store(true, std::memory_order_release);
  }
  // A loop already closed has ended: the request waits to be cancelled.
  FSequenceur->SignalerCommandes();
}

void TThreadCommunication::DemanderEnvoiDonnees(TCanal canal, QByteArray donnees, int32_t idEchange) {
  // Bytes that another holder may change, or free if raw, are copied on this thread.
  if (!donnees.isDetached()) donnees = CopiePourTrame(donnees);
  if (EnvoyerDirectement(canal, donnees, idEchange)) return;
  EmpilerParamDeService(new TParamDemanderEnvoiDonnees(canal, std::move(donnees), idEchange));
}

namespace {

// The writes that the main thread started itself, all services together:
// one that another service made since a service last looked may have
// brought it an answer from this very process.
std::atomic<uint64_t> g_ecrituresThreadPrincipal{0};

}  // namespace

template <class Action>
bool TThreadCommunication::SurThreadPrincipal(Action&& action) {
  // Not started or ended: the thread does it. While the loop runs its
  // thread holds the lock for one turn at a time, never waiting on this one.
  if (!FBoucleEnCours.load(std::memory_order_acquire)) return false;
  std::unique_lock verrou(FVerrouSequenceur);
  if (!FBoucleEnCours.load(std::memory_order_relaxed)) return false;
  // Requests queued before go first.
  if (FDemandesDeService.load(std::memory_order_acquire)) return false;
  FSurThreadPrincipal = true;
  struct Fin {
    TThreadCommunication* thread;
    int exceptions;
    ~Fin() {
      thread->FSurThreadPrincipal = false;
      // The loop sleeps on what it saw: it is woken when it has nothing left
      // to wait for, when a deadline came that it does not know, or when
      // something may have stayed due here.
      if (thread->FSequenceur->AucuneOperation() || thread->FSequenceur->PortTerminaison().EcheanceAjoutee() ||
          std::uncaught_exceptions() > exceptions)
        thread->FSequenceur->SignalerCommandes();
    }
  } fin{this, std::uncaught_exceptions()};
  action();
  FSequenceur->TraiterOperationsDues();
  return true;
}

bool TThreadCommunication::EnvoyerDirectement(TCanal canal, QByteArray& donnees, int32_t idEchange) {
  bool confies = false;
  const bool fait = SurThreadPrincipal([&] {
    FSequenceur->DemanderEnvoiDonnees(canal, std::move(donnees), idEchange);
    // A write left waiting for room gives the watch back to the thread,
    // which goes on with it. One that left at once takes it here, or keeps
    // it: the answer it asks for is read by this thread (its idle pass, its
    // dispatcher), and the loop's thread, woken by it, would only wait for
    // this thread's lock and find the bytes read.
    plateforme::TypeBoucleCompletion& boucle = FSequenceur->PortTerminaison();
    if (!boucle.EcritureEnAttente())
      confies = boucle.ConfierCanaux();
    else if (boucle.CanauxConfies())
      boucle.ReprendreCanaux();
  });
  // The dispatcher's watch stays enabled: each change of what it watches
  // wakes it once for nothing. Should it turn while the thread has the
  // watch, it finds the channels taken back and only then stops watching.
  if (confies) VeillerCanaux();
  if (fait) FEcrituresVues = g_ecrituresThreadPrincipal.fetch_add(1, std::memory_order_relaxed) + 1;
  return fait;
}

void TThreadCommunication::RecevoirDirectement() {
  const uint64_t ecritures = g_ecrituresThreadPrincipal.load(std::memory_order_relaxed);
  if (FEcrituresVues == ecritures) return;
  FEcrituresVues = ecritures;
  SurThreadPrincipal([&] { FSequenceur->PortTerminaison().TenterLectures(); });
}

void TThreadCommunication::ConfierCanaux() {
  bool confies = false;
  // The thread may have taken the watch back meanwhile: asked each time.
  SurThreadPrincipal([&] { confies = FSequenceur->PortTerminaison().ConfierCanaux(); });
  if (!confies) {
    if (FVeilleCanaux) FVeilleCanaux->setEnabled(false);
    return;
  }
  VeillerCanaux();
}

void TThreadCommunication::VeillerCanaux() {
  if (!FVeilleCanaux) {
    FVeilleCanaux =
        std::make_unique<QSocketNotifier>(FSequenceur->PortTerminaison().DescripteurCanaux(), QSocketNotifier::Read);
    QObject::connect(FVeilleCanaux.get(), &QSocketNotifier::activated, FVeilleCanaux.get(),
                     [this] { LireCanauxConfies(); });
  }
  FVeilleCanaux->setEnabled(true);
}

void TThreadCommunication::LireCanauxConfies() {
  if (!FVeilleCanaux || !FVeilleCanaux->isEnabled()) return;
  bool confies = false;
  SurThreadPrincipal([&] {
    plateforme::TypeBoucleCompletion& boucle = FSequenceur->PortTerminaison();
    confies = boucle.CanauxConfies();
    if (confies) boucle.AvancerCanauxPrets();
  });
  // The thread took the watch back, or has requests to run (its wait then
  // takes it back), or has ended.
  if (!confies) FVeilleCanaux->setEnabled(false);
}

void TThreadCommunication::DemanderDiffusionParametre(TCanal canal, IInterface* parametre) {
  EmpilerParamDeService(new TParamDemanderDiffusionParametre(canal, parametre));
}

void TThreadCommunication::DemanderFermetureCanal(TCanal canal, const QString& raison) {
  EmpilerParamDeService(new TParamDemanderFermetureCanal(canal, QString(raison.data(), raison.size())));
}

void TThreadCommunication::DemanderArret(bool forcerFermeture) {
  EmpilerParamDeService(new TParamDemanderArret(forcerFermeture));
}

void TThreadCommunication::RecupererParamPourService(TPileObjetsEmpilables& pile) {
  // An event queued meanwhile wakes the main thread for another pass.
  if (!FEvenementsPourService.load(std::memory_order_acquire)) return;
  std::lock_guard verrou(FSectionCritique);
  pile.TransfererDepuis(FPileParamPourService);
  FEvenementsPourService.store(false, std::memory_order_relaxed);
}

void TThreadCommunication::AnnulerParamDeService(IAbonneSequenceurCommunication* abonne) {
  TObjetEmpilable* objet = nullptr;
  while (FPileParamDeService.TryDepiler(objet)) {
    auto* requete = static_cast<TParamDeServiceCommunication*>(objet);
    struct Liberation {
      TObjetEmpilable* objet;
      ~Liberation() { objet->Free(); }
    } liberation{requete};
    requete->Annuler(abonne);
  }
  FDemandesDeService.store(false, std::memory_order_relaxed);
}

void TThreadCommunication::EmpilerParamPourService(TParamPourServiceCommunication* evenement) {
  bool etaitVide = false;
  {
    std::lock_guard verrou(FSectionCritique);
    etaitVide = FPileParamPourService.EstVide();
    FPileParamPourService.Empiler(evenement);
    FEvenementsPourService.store(true, std::memory_order_release);
  }
  // The main thread, queuing here itself, delivers before it sleeps.
  if (etaitVide && !FSurThreadPrincipal) ReveillerFinThread();
}

void TThreadCommunication::TraiterPileParamDeService() {
  {
    std::lock_guard verrou(FSectionCritique);
    FPileParamDeServiceInterne.TransfererDepuis(FPileParamDeService);
    FDemandesDeService.store(false, std::memory_order_relaxed);
  }
  TObjetEmpilable* objet = nullptr;
  while (FPileParamDeServiceInterne.TryDepiler(objet)) {
    struct Liberation {
      TObjetEmpilable* objet;
      ~Liberation() { objet->Free(); }
    } liberation{objet};
    static_cast<TParamDeServiceCommunication*>(objet)->InvoquerSequenceur(FSequenceur);
  }
}

}  // namespace orvane
