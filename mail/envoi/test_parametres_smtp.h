// Checking mail settings. TTestParametresSMTP sends, from the console, one
// test mail to the sender's own address with the SMTP settings being
// edited, before the user has confirmed them. TConditionFinDAttenteTestSMTP
// waits, at most three minutes, for the end of a test that a data server
// runs with its own settings: it is the callback handed to the server.
//
//   TTestParametresSMTP test(identite);
//   test.FParametresSmtp = parametres;
//   test.FGestionnaireMethodeEnvoiEMail = gestionnaire;
//   IPtr<IResultat> r = test.Tester(nullptr);        // an error result on any failure
//
//   IPtr<TConditionFinDAttenteTestSMTP> fin = Creer<TConditionFinDAttenteTestSMTP>();
//   serveur->Tester(config, expediteur, fin.get());
//   fin->AttendreResultat();                          // then GetResultat, GetTrace
//
// Main thread only.
#pragma once

#include "console/services/stockage_parametres_internet.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/information_application.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/source_compteur.h"

#include <QString>

namespace orvane {

class TCustomTraceur;

OV_TEXTE_RESSOURCE(SSujetTestEnvoiEMail, "Test d'envoi d'e-mail (%0:s, %1:s)");
OV_TEXTE_RESSOURCE(SCeciEstUnTest, "Ceci est un test.");
OV_TEXTE_RESSOURCE(SSaisirAdresseTest, "Veuillez saisir une adresse e-mail pour pouvoir tester l'envoi.");
OV_TEXTE_RESSOURCE_NOMME(SConnexionSmtpEchoueeTest, SConnexionSmtpEchouee,
                         "La connexion avec le serveur SMTP a échoué");
OV_TEXTE_RESSOURCE(SConnexionSmtpEtablie, "La connexion avec le serveur SMTP a pu être établie à partir de ce poste.");
OV_TEXTE_RESSOURCE(SConsulterTraceTestSmtp, "Voulez-vous consulter la trace de l'échange avec le serveur SMTP ?");

class TTestParametresSMTP {
 public:
  explicit TTestParametresSMTP(IInformationApplication* informationApplication);

  // Sends the test mail as a priority batch with the callback (may be
  // null); its result, or an error result carrying the text of whatever
  // failed, incomplete settings included.
  IPtr<IResultat> Tester(ICallbackEMail* callback);

  // The subject of the test mail on this machine.
  QString Sujet() const;

  TypeParametresSmtp FParametresSmtp;
  TCustomTraceur* FTraceur = nullptr;
  IPtr<IGestionnaireMethodeEnvoiEMail> FGestionnaireMethodeEnvoiEMail;

 private:
  IPtr<IInformationApplication> FInformationApplication;
};

class IConditionFinDAttenteTestSMTP : public IConditionFinDAttente {
 public:
  OV_INTERFACE(IConditionFinDAttenteTestSMTP, IConditionFinDAttente, "{BB2281F8-C77D-4BBE-8BB3-337BB98E9ECB}")
  // Waits with the cursor of a wait; without an answer in time (or when
  // the application stops), the result is an error without text.
  virtual void AttendreResultat() = 0;
  virtual IPtr<IResultat> GetResultat() = 0;
  virtual QString GetTrace() = 0;
};

// Frees itself at its last release. The deadline comes three minutes
// after creation, on the tick source; the wait is the registry's unless
// one is given.
class TConditionFinDAttenteTestSMTP : public TObjetInterfacable,
                                      public ICallbackEMail,
                                      public IConditionFinDAttenteTestSMTP {
 public:
  static constexpr int64_t kDelaiMaxMs = 180'000;

  explicit TConditionFinDAttenteTestSMTP(TSourceCompteur source = SourceCompteurSysteme(), IAttente* attente = nullptr);

  // Keeps the first answer that comes before the end of the wait, and
  // wakes the wait.
  void SurFinEnvoi(IResultat* resultat, const QString& trace) override;
  // Ends once an answer came, the deadline passed or the application
  // stops; ended, it stays so.
  bool EstAtteinte(bool arretDemande, bool avantBlocage) override;
  void AttendreResultat() override;
  IPtr<IResultat> GetResultat() override;
  QString GetTrace() override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TSourceCompteur FSource;
  IPtr<IAttente> FAttente;
  const TypeInstantCompteur FEcheance;
  bool FTermine = false;
  IPtr<IResultat> FResultat;
  QString FTrace;
};

}  // namespace orvane
