// What a product-family server knows of its loaded base, for the
// about-the-base dialog: TGestionAProposBaseAS asks the server once, at its
// creation, for the base's comment, version, product, size, date, history,
// comment right and grid (GetInfosAProposBase of IServiceASFichierBaseTremline)
// and answers IGestionAProposBaseTremline; TFournisseurDonneesQuantitativesBaseKelAS
// asks once for the base's 36 counts and answers
// IFournisseurDonneesQuantitativesBaseKel. Both raise from their creation
// when the server does not offer the service or refuses.
//
//   IPtr<IGestionAProposBaseTremline> g(Creer<TGestionAProposBaseAS>(modele));
//   g->EvenementLibelle(1);   // the first entry of the history
//
// Main thread only.
#pragma once

#include "contrats/fichier_base_tremline_contrat.h"
#include "contrats/grille_base.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/information_application.h"

#include <QString>

#include <cstdint>

namespace orvane {

class ISessionUtilisateur;
class TGestionASFichierBase;
class TGestionServeurAdministre;

class IGestionAProposBaseTremline : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionAProposBaseTremline, IInterface, "{4E2D7C51-0B8F-4A36-9D1E-7F3A5C86B2E4}")
  virtual void GetCommentaire(QString& commentaire, bool& droitDeModifier) = 0;
  virtual TypeVersion GetVersionFichierBase() = 0;
  virtual TypeProduitOrvane GetProduitFichierBase() = 0;
  virtual TypeInfoParametresGrille GetInfoParametresGrille() = 0;
  // The current user session of the server; none without one.
  virtual IPtr<ISessionUtilisateur> GetSessionCourante() = 0;
  // Sends the comment when it differs from the one held (which stays as it
  // was); raises when the server does not offer the service.
  virtual void ModifierCommentaire(const QString& commentaire) = 0;
  // The full name, or the name without folder.
  virtual QString GetNomBase(bool complet) = 0;
  virtual void GetTailleEtDate(QString& taille, QString& date, double& dateModification) = 0;
  virtual int32_t GetNombreEvenements() = 0;
  // Entries are numbered from 1; another index raises ERangeError.
  virtual bool EvenementAutomatique(int32_t index) = 0;
  virtual QString EvenementLibelle(int32_t index) = 0;
  virtual QString EvenementDate(int32_t index) = 0;
  virtual QString EvenementApplication(int32_t index) = 0;
  // True when the entry's product and kind are both defined.
  virtual bool EvenementProduitEtGenre(int32_t index, TypeProduitOrvane& produit,
                                       TypeGenreApplicationOrvane& genre) = 0;
};

// How much a timetable base holds, by kind of data: the administered
// server's answer or a base's identity card.
class IFournisseurDonneesQuantitativesBaseKel : public virtual IInterface {
 public:
  OV_INTERFACE(IFournisseurDonneesQuantitativesBaseKel, IInterface, "{37E8AE5D-BCF8-4205-ADA3-27416AF708D6}")
  // The count of that kind of data (an identity card answers -1 for the
  // kinds it does not hold).
  virtual int32_t GetDonnee(TypeDonneeQuantitativeBaseKel genre) = 0;
};

class TGestionAProposBaseAS : public TObjetInterfacable, public IGestionAProposBaseTremline {
 public:
  // Reads the loaded base's name from the entity's base-file manager (empty
  // without one), then asks the server.
  explicit TGestionAProposBaseAS(TGestionServeurAdministre* entite);

  void GetCommentaire(QString& commentaire, bool& droitDeModifier) override;
  TypeVersion GetVersionFichierBase() override { return FVersion; }
  TypeProduitOrvane GetProduitFichierBase() override { return FProduit; }
  TypeInfoParametresGrille GetInfoParametresGrille() override { return FGrille; }
  IPtr<ISessionUtilisateur> GetSessionCourante() override;
  void ModifierCommentaire(const QString& commentaire) override;
  QString GetNomBase(bool complet) override;
  void GetTailleEtDate(QString& taille, QString& date, double& dateModification) override;
  int32_t GetNombreEvenements() override { return static_cast<int32_t>(FEvenements.size()); }
  bool EvenementAutomatique(int32_t index) override { return Evenement(index).OperationAutomatique; }
  QString EvenementLibelle(int32_t index) override { return Evenement(index).StrLibelle; }
  QString EvenementDate(int32_t index) override { return Evenement(index).StrDate; }
  QString EvenementApplication(int32_t index) override { return Evenement(index).StrApplicationInfo; }
  bool EvenementProduitEtGenre(int32_t index, TypeProduitOrvane& produit, TypeGenreApplicationOrvane& genre) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  const TEventBase& Evenement(int32_t index) const;

  TGestionServeurAdministre* FEntite;
  TGestionASFichierBase* FGestionFichierBase;
  QString FNomFichier;
  QString FCommentaire;
  TypeVersion FVersion;
  TypeProduitOrvane FProduit = POV_NONASSIGNE;
  QString FTaille;
  QString FDate;
  double FDateModification = 0;
  TEventsBase FEvenements;
  bool FDroitDeModifierCommentaire = false;
  TypeInfoParametresGrille FGrille{};
};

class TFournisseurDonneesQuantitativesBaseKelAS : public TObjetInterfacable,
                                                  public IFournisseurDonneesQuantitativesBaseKel {
 public:
  explicit TFournisseurDonneesQuantitativesBaseKelAS(TGestionServeurAdministre* entite);

  // 0 for a kind out of the table.
  int32_t GetDonnee(TypeDonneeQuantitativeBaseKel genre) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TGestionServeurAdministre* FEntite;
  TypeTableauDonneesQuantitativesBaseKel FDonnees{};
};

// The picture of the about-the-base dialog and the product it shows: the
// file's product when it differs from the application's and is one of the
// family's three; else the product of the base's extension (".velmo",
// ".brl", without regard to case); else the application's. Empty name
// (the picture hidden) for another product.
QString NomImageAProposBase(TypeProduitOrvane produitApplication, TypeProduitOrvane produitFichier,
                            const QString& nomBase, TypeProduitOrvane& produitMontre);

// The version line of the dialog: the plain version text when the shown
// product is the application's, else the text naming the shown product.
QString TexteVersionAProposBase(IInformationApplication* application, const TypeVersion& version,
                                TypeProduitOrvane produitMontre);

}  // namespace orvane
