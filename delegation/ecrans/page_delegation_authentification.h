// The delegation page of a product-family server: its factory
// (TInstanciateurFrameASDelegationAuthentificationTremline, made with what
// the model gives it) and its frame, which shows the explanation and one
// line per login mode whose delegation it offers.
//
//   InstallerEcransDelegationAuthentification();   // before the console runs
//
// Main thread only.
#pragma once

#include "console/affichage_as.h"
#include "console/gestion_serveur_administre_tremline.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;

namespace orvane {

class TFrameASDelegationAuthentification : public QWidget {
 public:
  TFrameASDelegationAuthentification(QWidget* proprietaire, TGestionServeurAdministre* modele,
                                     const std::vector<TypeModeDeLogin>& modes, const QString& explication);

  TGestionServeurAdministre* Modele() const { return FModele; }
  QLabel* Explication() const { return FExplication; }
  // One box per login mode, in the order given, captioned with the mode.
  const std::vector<QCheckBox*>& CasesModes() const { return FCases; }

 private:
  TGestionServeurAdministre* FModele;
  QLabel* FExplication;
  std::vector<QCheckBox*> FCases;
};

class TInstanciateurFrameASDelegationAuthentificationTremline : public TInstanciateurFrameAS {
 public:
  explicit TInstanciateurFrameASDelegationAuthentificationTremline(const TypeParametresPageDelegation& parametres);

  // The frame over the entity as a server model; another entity raises
  // EInvalidCast.
  QWidget* CreerFrame(QWidget* proprietaire) override;
  const TypeParametresPageDelegation& Parametres() const { return FParametres; }

 private:
  TypeParametresPageDelegation FParametres;
  IPtr<IAttente> FAttente;
  IPtr<IMonsieurFiche> FMonsieurFiche;
  IPtr<IGestionCacheImages> FCacheImages;
};

// The delegation's places (InstallerDelegationAuthentification), then the
// delegation page's own.
void InstallerEcransDelegationAuthentification();

}  // namespace orvane
