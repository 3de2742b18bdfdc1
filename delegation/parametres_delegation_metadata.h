// What the SAML 2 and WS-Federation parameter sets share: a copy of the
// identity provider's metadata kept current through an optional file
// manager (none in the console), registered under the set's identifier with
// the file name of its protocol, and read again (InterpreterMetadata) when
// the manager says it is new or changed. The status of the last reading is
// kept while the copy does not change; a failed check gives scs_Erreur.
//
//   class TParametresDelegationSaml : public TParametresDelegationMetadata, ... {
//     TParametresDelegationSaml(...) : TParametresDelegationMetadata(..., u"saml_%s.xml"_qs) { AbonnerMetadata(); }
//     void InterpreterMetadata() override;   // reads FFichierMetadata
//   };
//
// Main thread only, like the file manager's notices.
#pragma once

#include "delegation/abonne_notifications_mise_a_jour.h"
#include "delegation/gestionnaire_mise_a_jour_fichiers.h"
#include "delegation/metadata_delegation.h"
#include "delegation/parametres_delegation_authentification.h"
#include "foundation/crypto/certificat.h"

#include <QList>
#include <QString>

namespace orvane {

class TParametresDelegationMetadata : public TParametresDelegationAuthentification, private IReceveurMiseAJourMetadata {
 public:
  ~TParametresDelegationMetadata() override;

  // The subscriber that the manager tells (for tests of the file answers).
  INotifMiseAJourFichier* Abonne() const { return FAbonne.get(); }

 protected:
  // formatFichier: the copy's file name, "%s" standing for the identifier.
  // Each service may be nil.
  TParametresDelegationMetadata(bool liberationAuto, TypeDelegationAuthentification protocole,
                                const TGUID& idParametres, const QString& nom, const TGUID& idSourceIdentifiant,
                                IAccesseurEspacesModesDeLogin* accesseur,
                                IFournisseurEmplacementMetadata* fournisseurEmplacement,
                                IGestionnaireMiseAjourFichiers* gestionnaireFichiers,
                                IFournisseurAdressesService* fournisseurAdresses, QString formatFichier);

  // Subscribes to the manager and, with a location provider, a manager and
  // a non-null identifier, registers the copy. Called by the protocol's
  // constructor, once its own state is made.
  void AbonnerMetadata();
  // Registers the copy again (an assignment from another set).
  void EnregistrerMetadata();
  // A new metadata address for the manager (scs_EnCours while it checks).
  void ChangerAdresse(const QString& adresse);
  // Reads FFichierMetadata (empty: nothing read) into the protocol's state,
  // FStatutContactServeur, FStatutInterprete and FCertificatsSignature.
  virtual void InterpreterMetadata() = 0;

  QString FFichierMetadata;
  TypeStatutContactServeur FStatutContactServeur = TypeStatutContactServeur::scs_Inconnu;
  // The status of the last reading, which an unchanged copy keeps.
  TypeStatutContactServeur FStatutInterprete = TypeStatutContactServeur::scs_Inconnu;
  QList<IPtr<ICertificat>> FCertificatsSignature;
  IPtr<IGestionnaireMiseAjourFichiers> FGestionnaireFichiers;
  IPtr<IFournisseurEmplacementMetadata> FFournisseurEmplacement;
  IPtr<IFournisseurAdressesService> FFournisseurAdresses;

 private:
  TGUID IdentifiantFichierMetadata() override { return GetId(); }
  // The copy's new path; read again when it was new or changed, else the
  // last reading's status kept.
  void SurReponseFichierMetadata(bool aMettreAJour) override;
  // The check failed: scs_Erreur.
  void SurErreurFichierMetadata() override;

  const QString FFormatFichier;
  IPtr<TAbonneNotificationsMiseAJour> FAbonne;
};

}  // namespace orvane
