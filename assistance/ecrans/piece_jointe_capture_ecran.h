// The screenshot offered as an attachment of a support request: the picture
// that the clipboard holds when the attachment is made, sent as PNG. Not
// selected at first; unavailable when the clipboard holds no picture.
//
//   IPtr<IPieceJointeCourrierAssistance> capture(Creer<TPieceJointeCaptureEcran>());
//
// Main thread only (the clipboard).
#pragma once

#include "assistance/piece_jointe_courrier_assistance.h"

#include <QImage>

namespace orvane {

OV_TEXTE_RESSOURCE(SLibelleCaptureEcran, "la capture d'écran");
OV_TEXTE_RESSOURCE(SNomFichierCaptureEcran, "CaptureEcran");

class TPieceJointeCaptureEcran : public TObjetInterfacable, public IPieceJointeCourrierAssistance {
 public:
  // Takes the clipboard's picture, if any.
  TPieceJointeCaptureEcran();

  bool EstSelectionnee() override { return FSelectionnee; }
  void SetSelectionnee(bool selectionnee) override { FSelectionnee = selectionnee; }
  bool EstDisponible() override { return !FImage.isNull(); }
  bool EstPieceJointeFichier() override { return true; }
  QString GetLibelle() override { return SLibelleCaptureEcran.Charger(); }
  QString GetNomFichier() override { return SNomFichierCaptureEcran.Charger() + u".png"_qs; }
  // The picture as PNG; false without one or when it cannot be written.
  bool EcrireContenu(QIODevice& flux) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  QImage FImage;
  bool FSelectionnee = false;
};

}  // namespace orvane
