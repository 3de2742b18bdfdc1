// The base a support request is about, for a product-family data server:
// the base the server's base-file manager holds, the establishment the
// remote base service reads in it, what the server tells of its
// installation, and a protected archive of the base made by the server.
//
//   IPtr<IInfoBasePourEnvoiAssistance> infos(Creer<TInfosBasePourAssistanceAS>(modele));
//   QByteArray copie;
//   if (infos->CopieBaseFichier(7, infos->GetNomBase(), dossier, true, copie)) ...
//
// Main thread only.
#pragma once

#include "assistance/piece_jointe_courrier_assistance.h"
#include "foundation/services_application/information_application.h"

namespace orvane {

class TGestionServeurAdministreServeurTremline;

OV_TEXTE_RESSOURCE(SFiltreBases, "Bases");

// The extension of the bases offered to the file dialog.
inline constexpr char16_t kExtensionBaseAssistance[] = u".velmo";

// The file-dialog filter of a product's bases; empty for a product
// without one.
QString FiltreBasesAssistance(TypeProduitOrvane produit);

class TInfosBasePourAssistanceAS : public TObjetInterfacable, public IInfoBasePourEnvoiAssistance {
 public:
  // The model outlives this object.
  explicit TInfosBasePourAssistanceAS(TGestionServeurAdministreServeurTremline* serveur);

  // From the base-file manager: none gives no base, no name, no version.
  bool EstBaseEnService() override;
  QString GetNomBase() override;
  TypeVersion GetVersionBase() override;
  // From the remote base service; its errors go up.
  QString NomEtablissementBase() override;
  QString RneEtablissementBase() override;
  // From the model.
  QString TexteTypeDeVersion() override;
  QString NumeroClientBase() override;
  bool EstHebergee() override;
  // Not offered for a server: false, no bytes.
  bool CopieBaseEnMemoire(int32_t nbJours, const QString& repertoireTemp, QByteArray& octets) override;
  // The server's protected archive of the base with the profiles (and the
  // event journal when asked); an error is shown (a remote file error with
  // its title) and answers false.
  bool CopieBaseFichier(int32_t nbJours, const QString& nomBase, const QString& repertoireTemp, bool avecJournal,
                        QByteArray& octets) override;
  // ".velmo", no default folder, the filter of the server's product.
  void ParametresRechercheBase(QString& extension, QString& emplacementParDefaut, QString& filtre) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TGestionServeurAdministreServeurTremline* FServeur;
};

}  // namespace orvane
