/*
 * Sends one real test mail without blocking the caller, then reports the outcome once. The
 * constructor runs the console's settings test with a sending method of its own, which hands the
 * mails to a worker thread through Demarrer and returns at once. The worker's wake-ups are queued
 * to the creating thread, where Avancer applies its events to the result kept since the
 * constructor, and Terminer tells the end. The creating thread therefore needs a running event
 * loop.
 */
#include "testing/serveur_essai/envoi_test_smtp_essai.h"

#include "foundation/systeme/traces.h"
#include "mail/composition/convertisseur_email.h"
#include "mail/envoi/gestionnaire_methode_envoi_email.h"
#include "mail/envoi/methode_smtp.h"
#include "mail/envoi/test_parametres_smtp.h"

#include <QMetaObject>
#include <QTimer>

namespace orvane::test {

namespace {

// Wakes the creating thread's loop from the worker.
class TReveilEnvoiEssai : public TObjetInterfacable, public IReveilThread {
 public:
  // The context decides which thread runs the action, and calls still queued are dropped when it
  // is destroyed, so no late wake-up reaches a freed object.
  TReveilEnvoiEssai(QObject* contexte, std::function<void()> action)
      : TObjetInterfacable(true), FContexte(contexte), FAction(std::move(action)) {}
  // Called from the worker. The queued connection only posts the action, so Avancer does not run
  // on the worker's thread.
  void Reveiller(TThread*) override { QMetaObject::invokeMethod(FContexte, FAction, Qt::QueuedConnection); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IReveilThread>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QObject* FContexte;
  std::function<void()> FAction;
};

// The SMTP method whose conversation the test's object runs: Envoyer
// answers at once, its result filled later.
class TMethodeSmtpDiffereeEssai : public TMethodeSmtp {
 public:
  TMethodeSmtpDiffereeEssai(const TypeParametresSmtp& parametres, TEnvoiTestSmtpEssai* envoi)
      : TMethodeSmtp(parametres), FEnvoi(envoi) {}

 protected:
  // Returns before anything is sent. The callback is what later fills the result that the settings
  // test has already returned.
  void Executer(TypeCourriersSmtp courriers, ICallBackClientSmtp* callBack) override {
    FEnvoi->Demarrer(Parametres().ConfigSmtp, std::move(courriers), callBack);
  }

 private:
  TEnvoiTestSmtpEssai* FEnvoi;
};

class TConstructeurMethodeDiffereeEssai : public TConstructeurMethodeEnvoiEMail {
 public:
  explicit TConstructeurMethodeDiffereeEssai(TEnvoiTestSmtpEssai* envoi) : FEnvoi(envoi) {}
  // Whatever the settings, the deferred method is the one built, so the conversation goes through
  // the object's own thread.
  bool Accepte(const TypeParametresSmtp&) override { return true; }
  IPtr<IMethodeEnvoiEMail> Construire(const TypeParametresSmtp& parametres) override {
    return IPtr<IMethodeEnvoiEMail>(Creer<TMethodeSmtpDiffereeEssai>(parametres, FEnvoi));
  }

 private:
  TEnvoiTestSmtpEssai* FEnvoi;
};

// The texts of the errors among the result and its descendants, one a line.
QString TexteErreurs(IResultat* resultat) {
  // The root's text counts only when it has no children or when no descendant error has a text. A
  // root "Failure" above an error "550 refused" gives just "550 refused".
  QStringList textes;
  if (!resultat->GetTexte().isEmpty() && resultat->GetNombreResultats() == 0) textes << resultat->GetTexte();
  for (const IPtr<IResultat>& r : resultat->GetResultatsRecursifs())
    if (r->EstErreur() && !r->GetTexte().isEmpty()) textes << r->GetTexte();
  return textes.isEmpty() ? resultat->GetTexte() : textes.join(u"\r\n"_qs);
}

}  // namespace

TEnvoiTestSmtpEssai::TEnvoiTestSmtpEssai(const TypeConfigSmtp& config, const QString& nomExpediteur,
                                         const QString& adresseExpediteur, IInformationApplication* identite,
                                         TypeFin fin)
    : FFin(std::move(fin)), FTraceur(std::make_unique<TCustomTraceur>(QString())) {
  FTraceur->SetOnTraceChangeEvent([this](TCustomTraceur*, const QString& ligne) { FTrace += ligne; });
  TypeParametresSmtp parametres{ComptesExpediteurParDefaut(), config};
  TypeInfoExpediteurSmtp compte = InfoExpediteurParDefaut();
  // An empty sender name is replaced by the address.
  compte.NomEtAdresse =
      CreerNomEtAdresseEMail(nomExpediteur.isEmpty() ? adresseExpediteur : nomExpediteur, adresseExpediteur);
  compte.EnvoyerSurLeServeur = false;
  compte.Confirmes = true;
  AjouterInfoExpediteur(parametres.ComptesExpediteur, compte);

  const IPtr<TGestionnaireMethodeEnvoiEMail> gestionnaire =
      Creer<TGestionnaireMethodeEnvoiEMail>(Creer<TInstanciateurConvertisseurStandard>(), nullptr);
  gestionnaire->AjouterConstructeur(Creer<TConstructeurMethodeDiffereeEssai>(this));
  TTestParametresSMTP test(identite);
  test.FParametresSmtp = parametres;
  test.FTraceur = FTraceur.get();
  test.FGestionnaireMethodeEnvoiEMail = gestionnaire;
  // When the test gets as far as sending, Demarrer has run inside this call and FThread is set.
  // Wake-ups are queued, so none is handled before FResultat is assigned.
  FResultat = test.Tester(nullptr);
  // Refused before any conversation: told from the loop all the same.
  if (!FThread) QTimer::singleShot(0, &FContexte, [this] { Terminer(); });
}

// The thread goes first, while the context, the tracer and the callback it works with still exist.
// FFin is not called.
TEnvoiTestSmtpEssai::~TEnvoiTestSmtpEssai() {
  if (FThread) FThread->DemanderInterruption(u"arrêt du serveur d'essai"_qs);
  FThread.reset();
}

void TEnvoiTestSmtpEssai::Demarrer(const TypeConfigSmtp& config, TypeCourriersSmtp courriers,
                                   ICallBackClientSmtp* callBack) {
  // Kept as a reference because the events are applied to it long after the sending method has
  // returned.
  FCallBack = callBack;
  const IPtr<IReveilThread> reveil(Creer<TReveilEnvoiEssai>(&FContexte, [this] { Avancer(); }));
  FThread = std::make_unique<TThreadClientSmtp>(reveil.get(), config, std::move(courriers));
  FThread->Start();
}

void TEnvoiTestSmtpEssai::Avancer() {
  // Several wake-ups may be queued, so one can arrive after the end and must do nothing.
  // AppliquerEvenements answers true once the worker has finished; until then each wake-up only
  // passes on events.
  if (FTermine || !FThread || !FThread->AppliquerEvenements(FCallBack.get())) return;
  FThread.reset();
  Terminer();
}

void TEnvoiTestSmtpEssai::Terminer() {
  if (FTermine) return;
  // Set before the callback so that a nested call can't tell the end twice. FFini follows only
  // after FFin returns, so the callback must not free this object.
  FTermine = true;
  // The result tree is reduced to a single error holding the collected texts, or to a plain
  // success.
  const IPtr<IResultat> resultat = FResultat->EstErreur()
                                       ? IPtr<IResultat>(Creer<TErreur>(TexteErreurs(FResultat.get())))
                                       : IPtr<IResultat>(Creer<TResultat>());
  if (FFin) FFin(resultat.get(), FTrace);
  FFini = true;
}

}  // namespace orvane::test
