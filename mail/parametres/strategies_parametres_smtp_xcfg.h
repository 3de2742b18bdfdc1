// The sender account and the SMTP settings in the settings file that every
// program of the maker shares on the machine: "Config.xcfg" of the common
// folder "Commun" (or the application's own settings file when the scope
// says so). The account is the element "InfoExpediteur" of the root, the
// settings the element "ConfigSMTP"; an older layout kept both in
// "ParametresSMTP", still read when the new element is missing, never
// written nor removed.
//
//   <ROOT VERSION="...">
//     <InfoExpediteur VERSION="1"><NomExpediteur>Dupont</NomExpediteur>...</InfoExpediteur>
//     <ConfigSMTP VERSION="1"><NomServeur>smtp.lycee.fr</NomServeur>...
//       <JetonAcces Expiration="2024-03-05T07:08:09.045Z">3A…</JetonAcces>...</ConfigSMTP>
//   </ROOT>
//
// Values are child elements in a fixed order: texts as they are, integers
// in decimal, Booleans "true"/"false"; identifiers, passwords, client
// secrets and tokens only in their scrambled text form, which is no cipher:
// whoever reads the file has the secrets. It is saved 0660 in the console's
// group, so every member reads them (every administrator sends with them),
// and is never readable by others. Reading never raises: an error keeps what was read before it (the
// SMTP settings then count as unconfirmed, without identifier or password,
// so that the user enters them again) and its reason is traced.
#pragma once

#include "application/parametres/persistance_parametres_applicatif.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/service_dossiers.h"
#include "mail/parametres/strategies_parametres_smtp.h"

namespace orvane {

OV_TEXTE_RESSOURCE(SErreurEcritureFichierParametresSmtp,
                   "Erreur lors de l'écriture du fichier stockant les paramètres SMTP.\r\n\r\nVeuillez vérifier que "
                   "vous avez les droits nécessaires sur le répertoire :\r\n%s");

inline constexpr char16_t kDossierParametresCommuns[] = u"Commun";
inline constexpr char16_t kNomFichierParametresCommuns[] = u"Config.xcfg";

// The settings file of the mail settings, chosen anew at every read and
// write, and the error of a failed write.
class TFichierParametresSmtp {
 public:
  TFichierParametresSmtp(IInfosPorteeStockageParametresMessagerie* infosPortee, IDossierSpecial* dossierSpecial,
                         IListePersistanceParametresApplicatif* listePersistance);

  // The application's settings file when the scope belongs to it, else the
  // shared file of the common folder (created when missing), loaded. Nil
  // when the application has no settings file.
  IPtr<IPersistanceParametresApplicatif> Ouvrir();
  // The element nom of the root, else the legacy "ParametresSMTP"; nil
  // when neither is there.
  static TNoeudDom NoeudLu(IPersistanceParametresApplicatif* fichier, const QString& nom);
  // The element nom of the root anew (version 1), empty.
  static TNoeudDom NoeudEcrit(IPersistanceParametresApplicatif* fichier, const QString& nom);
  // Saves the file; raises SErreurEcritureFichierParametresSmtp naming the
  // maker's common folder when it cannot.
  void Sauver(IPersistanceParametresApplicatif* fichier);

 private:
  IPtr<IInfosPorteeStockageParametresMessagerie> FInfosPortee;
  IPtr<IDossierSpecial> FDossierSpecial;
  IPtr<IListePersistanceParametresApplicatif> FListePersistance;
};

class TStrategieComptesExpediteurXCFG : public TObjetInterfacable, public IStrategieComptesExpediteur {
 public:
  // The scope may be nil (the machine's file).
  TStrategieComptesExpediteurXCFG(IInfosPorteeStockageParametresMessagerie* infosPortee,
                                  IDossierSpecial* dossierSpecial,
                                  IListePersistanceParametresApplicatif* listePersistance);

  TypeComptesExpediteur Lire() override;
  void Ecrire(const TypeComptesExpediteur& comptes) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TFichierParametresSmtp FFichier;
};

class TStrategieConfigSMTPXCFG : public TObjetInterfacable, public IStrategieConfigSmtp {
 public:
  TStrategieConfigSMTPXCFG(IInfosPorteeStockageParametresMessagerie* infosPortee, IDossierSpecial* dossierSpecial,
                           IListePersistanceParametresApplicatif* listePersistance);

  TypeConfigSmtp Lire() override;
  // Tokens and their expiry only when the settings have some; "TLSImplicite"
  // true only without "IgnorerStartTls".
  void Ecrire(const TypeConfigSmtp& config) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TFichierParametresSmtp FFichier;
};

}  // namespace orvane
