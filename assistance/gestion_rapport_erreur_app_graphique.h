// The error-report manager of the graphical programs (registered by the
// console under IGestionRapportErreur): an unhandled exception is ignored,
// shown as a simple message, or shown in a dialog whose button asks for a
// comment and sends a report. The windows are given by the screens through
// InstallerAffichageRapportErreur. Also the program-wide choice of the
// method by which support mail is sent: the console fixes it to the static
// choice SME_ForcerEnvoiHttp when it initialises.
//
//   InstallerCreationsAssistance(creations);   // the program entry, before the console runs
//   gestion->TraiterException(nullptr, e);
//   CalculateurStrategieMethodeEnvoiCA()->Valeur();
//
// Main thread only.
#pragma once

#include "assistance/rapport_erreur.h"
#include "console/creations_services_console.h"
#include "console/services/gestion_rapport_erreur.h"
#include "contrats/clients_http.h"
#include "foundation/base/objet.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/information_application.h"

#include <QMap>

#include <cstdint>
#include <functional>
#include <memory>

namespace orvane {

// Where a report goes and what describes the product.
struct TypeDestinationRapportErreur {
  IPtr<ISessionsClientsHttp> SessionsHttp;  // none: the registered pool, if any
  // The maker's page; RapportErreurTest of the common product options,
  // when its urlactive is set, takes its place.
  QString Url = u"https://www.orvane.fr/rapport-erreur.php"_qs;
  TypeValeursRapportErreur Identite;  // the product fields; none: the registered identity's
};

// The address of the reports: RapportErreurTest.url when urlactive, else urlEditeur.
QString AdresseRapportErreur(const QString& urlEditeur);

// Where the exception was built, as "module+offset", else 16 hexadecimal
// digits (zeros for an exception that records no address).
QString AdresseErreur(const std::exception& e);

// The product fields of a report from the application identity: name, the
// label of the kind, two-letter country code, version numbers, "32bit" or
// "64bit".
TypeValeursRapportErreur IdentiteRapportErreur(IInformationApplication* information);

class TGestionRapportErreur : public TObjetInterfacable, public IGestionRapportErreur {
 public:
  TGestionRapportErreur(TypeDestinationRapportErreur destination, std::vector<TClasseException> classesIgnorees,
                        std::vector<TClasseException> classesMessageSimple);

  void AbonnerFournisseur(IFournisseurInformationsRapportErreur* fournisseur) override;
  void DesabonnerFournisseur(IFournisseurInformationsRapportErreur* fournisseur) override;

  // Gathers the machine's facts and the providers' texts and starts the
  // post; every failure is swallowed. adresse: AdresseErreur of the
  // exception. The providers' "IdClient" is the customer number, empty
  // when none gives it.
  void EnvoyerRapport(const QString& className, const QString& message, const QString& adresse,
                      const QDateTime& premiere, const QDateTime& date, int32_t nombre, const QString& commentaire);

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
  virtual void EnvoyerRapportException(const std::exception& e, const QDateTime& date, const QString& commentaire) = 0;
  TTraitementException Classer(const std::exception& e) const;

 private:
  TypeDestinationRapportErreur FDestination;
  std::vector<IPtr<IFournisseurInformationsRapportErreur>> FFournisseurs;
  std::vector<TClasseException> FClassesIgnorees;
  std::vector<TClasseException> FClassesMessageSimple;
};

// The windows of the graphical manager (main thread only).
struct TypeAffichageRapportErreur {
  // Shows the simple message under "Une erreur est survenue".
  std::function<void(const QString& message)> MessageSimple;
  // Shows the modal dialog; envoyer is the action of "&Envoyer le rapport".
  std::function<void(const QString& message, const std::function<void()>& envoyer)> Dialogue;
  // Asks for the comment; false when cancelled.
  std::function<bool(QString& commentaire)> SaisirCommentaire;
  // Binds the manager to the unhandled exceptions of the main loop for
  // the life of the token.
  std::function<std::shared_ptr<void>(TGestionRapportErreur* gestion)> Lier;
};
// Installs the windows; returns the previous ones.
TypeAffichageRapportErreur InstallerAffichageRapportErreur(TypeAffichageRapportErreur affichage);

class TGestionRapportErreurAppGraphique : public TGestionRapportErreur {
 public:
  // Binds itself through the installed windows' Lier.
  explicit TGestionRapportErreurAppGraphique(TypeDestinationRapportErreur destination = {},
                                             std::vector<TClasseException> classesIgnorees = {},
                                             std::vector<TClasseException> classesMessageSimple = {});

  // Main thread only: a worker thread ends through its own catch.
  void TraiterException(TObject* emetteur, const std::exception& e) override;

 protected:
  void EnvoyerRapportException(const std::exception& e, const QDateTime& date, const QString& commentaire) override;

 private:
  const std::exception* FExceptionAffichee = nullptr;
  QDateTime FDateException;
  std::shared_ptr<void> FLiaison;
};

// How support mail is sent: as the application's calculator says, always
// through the support web service, or as the user chooses.
enum TypeStrategieMethodeEnvoiCA : int32_t { SME_Applicative, SME_ForcerEnvoiHttp, SME_PermettreChoix };

// The program's choice of the sending method of support mail.
class ICalculateurStrategieApplicativeMethodeEnvoiCA : public virtual IInterface {
 public:
  OV_INTERFACE(ICalculateurStrategieApplicativeMethodeEnvoiCA, IInterface, "{3C9D5E21-8B47-4F6A-A1D2-7E0B94C5F813}")
  virtual TypeStrategieMethodeEnvoiCA Valeur() = 0;
};

// The fixed choice.
class TCalculateurStrategieApplicativeMethodeEnvoiCAStatique : public TObjetInterfacable,
                                                               public ICalculateurStrategieApplicativeMethodeEnvoiCA {
 public:
  explicit TCalculateurStrategieApplicativeMethodeEnvoiCAStatique(TypeStrategieMethodeEnvoiCA valeur)
      : TObjetInterfacable(true), FValeur(valeur) {}
  TypeStrategieMethodeEnvoiCA Valeur() override { return FValeur; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeStrategieMethodeEnvoiCA FValeur;
};

// The program's calculator (none until one is defined); defining one
// replaces and returns the previous one. Released at the program's end.
IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> CalculateurStrategieMethodeEnvoiCA();
IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> DefinirCalculateurStrategieMethodeEnvoiCA(
    ICalculateurStrategieApplicativeMethodeEnvoiCA* calculateur);

// Sets the console's makers of the error-report manager, of the static
// choice and of the About box's contact directory.
void InstallerCreationsAssistance(TypeCreationsServicesConsole& creations);

}  // namespace orvane
