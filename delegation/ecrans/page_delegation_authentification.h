// The delegation page of an administered server
// (TFrameASDelegationAuthentification): the parameter sets of the server
// grouped by protocol with their active mark, the grid that gives each
// login mode (and space) the protocol that authenticates it, and the
// server certificate of the delegations. Every change goes at once to the
// server through its delegation manager, which reads the whole state again.
// The product family's page (TFrameDelegationAuthentificationKel) and its
// factory (TInstanciateurFrameASDelegationAuthentificationTremline) supply
// the login-mode names and the publication state. What the lists show and
// what the grid sends come from the page's model (modele_page_delegation.h).
//
//   InstallerEcransDelegationAuthentification();   // before the console runs
//   QWidget* page = instanciateur->CreerFrame(onglet);
//
// While the server is published the page is read-only and every command
// that would change the server answers "Cette commande n'est pas disponible
// si le serveur est publié.". Main thread only.
#pragma once

#include "console/serveurs/affichage_as.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "delegation/delegations_authentification.h"
#include "delegation/ecrans/frame_parametres_client_federation.h"
#include "delegation/modele_page_delegation.h"
#include "ui/forms/fiches/cadre.h"
#include "ui/lists/panneau/info_colonne_client_graphique.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvane {

class IAttente;
class ICertificat;
class TDrawButton;
class TGestionASPublicationServeurTremline;
class IGestionCacheImages;
class IMonsieurFiche;
class TFrameASDelegationAuthentification;
class TObservateurActualisation;
class TOvButton;
class TOvGroupBox;
class TOvLabel;
class TOvPanelEdit;
class TOvSkinListe;

OV_TEXTE_RESSOURCE(SCommandeIndisponibleServeurPublie, "Cette commande n'est pas disponible si le serveur est publié.");
OV_TEXTE_RESSOURCE(SCertificatNeCorrespondPasUrlService,
                   "Le certificat ne convient pas car il ne correspond pas à l'url de service : %0:s");
OV_TEXTE_RESSOURCE(SConfigurerProtocole, "Configurer le protocole");
OV_TEXTE_RESSOURCE(SGestionDesDelegations, "Gestion des délégations");
OV_TEXTE_RESSOURCE(SGestionDuCertificat, "Gestion du certificat");
OV_TEXTE_RESSOURCE(SObjetDuCertificat, "Objet du certificat");
OV_TEXTE_RESSOURCE(SChoisirUnCertificat, "Choisir un certificat");
OV_TEXTE_RESSOURCE(SImporterUnCertificat, "Importer un certificat");
OV_TEXTE_RESSOURCE(SChoixDelegationModeConnexion, "Choix de la délégation en fonction du mode de connexion");
OV_TEXTE_RESSOURCE(SModeDeConnexion, "Mode de connexion");
OV_TEXTE_RESSOURCE(SDelegationDAuthentification, "Délégation d'authentification");
OV_TEXTE_RESSOURCE(SColonneActif, "Actif");
OV_TEXTE_RESSOURCE(SColonneNomDelegation, "Nom délégation");
OV_TEXTE_RESSOURCE(SColonneAucune, "Aucune");
OV_TEXTE_RESSOURCE(SModeLoginInconnu, "Mode de login inconnu");
OV_TEXTE_RESSOURCE(SModeAdministratifDelegation, "Mode administratif");
OV_TEXTE_RESSOURCE(SModeEnseignantDelegation, "Mode enseignant");
OV_TEXTE_RESSOURCE(SModeVieScolaireDelegation, "Mode vie scolaire");

// The help anchor of the certificate.
inline constexpr char16_t kAncreAideCertificat[] = u"MFicheCertificatAdfs";
// The argument with which the program imports certificates into the machine's store.
inline constexpr char16_t kArgumentImportCertificat[] = u"IMPORT_CERTIFICAT";
// The rights given to the accepted certificate's private key: full access
// for the system and the administrators (root), read for the users, which
// the platform grants to the console's group (the data servers' group)
// only, never to the others (acl_posix.h, certificat.h).
inline constexpr char16_t kSddlClePriveeDelegation[] = u"D:AI(A;;GA;;;SY)(A;;GA;;;BA)(A;;GR;;;BU)";

// The two columns of the delegation list.
class TInfoColonneParametreDelegation : public TOvInfoColonneClientGraphique {
 public:
  explicit TInfoColonneParametreDelegation(TFrameASDelegationAuthentification* frame) : FFrame(frame) {}
  static TInfoColonneParametreDelegation* CreatePrm(TFrameASDelegationAuthentification* frame, const QString& nom,
                                                    int32_t largeur);
  // "Actif": "CocheVerte" for an active set; "Nom délégation": the name.
  bool GetInfosCell(Cardinal numero, TListVelmoDrawState& etat, TypeInfosCell& infosCell) override;
  // The name's cell shows the row's settings button at its right.
  void DessinerCellule(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override;

 private:
  void Cellule(Cardinal numero, TypeInfosCell& infosCell) const;

  TFrameASDelegationAuthentification* FFrame;
};

// The first column of the assignment grid: the mode's or space's name.
class TInfoColonneModeLoginEspace : public TOvInfoColonneLigne {
 public:
  explicit TInfoColonneModeLoginEspace(TFrameASDelegationAuthentification* frame) : FFrame(frame) {}
  static TInfoColonneModeLoginEspace* CreateLog(TFrameASDelegationAuthentification* frame, const QString& nom);
  TypeCelluleLigne CelluleLigne(int32_t ligne) override;
  // Its title once, over both title rows.
  void DessinerCelluleTitre(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override;

 private:
  TFrameASDelegationAuthentification* FFrame;
};

// A protocol's column of the assignment grid (daAucune: "Aucune"): the
// check of the rows it authenticates; greyed where it cannot be chosen.
class TInfoColonneDelegation : public TOvInfoColonneLigne {
 public:
  TInfoColonneDelegation(TFrameASDelegationAuthentification* frame, TypeDelegationAuthentification protocole)
      : FFrame(frame), FProtocole(protocole) {}
  static TInfoColonneDelegation* CreateDlg(TFrameASDelegationAuthentification* frame, const QString& nom,
                                           TypeDelegationAuthentification protocole);
  TypeDelegationAuthentification Protocole() const { return FProtocole; }
  TypeCelluleLigne CelluleLigne(int32_t ligne) override;
  void DessinerCellule(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override;
  // The title of a title row: the merged "Délégation d'authentification"
  // on row 0, the column's own below.
  QString TitreLigne(int32_t row) const;
  void DessinerCelluleTitre(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override;

 private:
  TFrameASDelegationAuthentification* FFrame;
  TypeDelegationAuthentification FProtocole;
};

// Runs the program's certificate import with the administrator's rights and
// waits for its end (program, arguments, wait); its exit code is not used.
using TLanceurImportCertificatEleve =
    std::function<void(const QString& programme, const QStringList& arguments, IAttente* attente)>;
// Installs the launcher (an empty one restores the elevation through
// pkexec); returns the previous one.
TLanceurImportCertificatEleve InstallerLanceurImportCertificatEleve(TLanceurImportCertificatEleve lanceur);

class TFrameASDelegationAuthentification : public TOvSkinFrame {
 public:
  TFrameASDelegationAuthentification(QWidget* owner, TGestionServeurAdministre* entite, IAttente* attente,
                                     IMonsieurFiche* aide, IGestionCacheImages* fournisseurImages,
                                     const std::vector<TypeModeDeLogin>& modesDeLogin,
                                     const std::vector<TypeOrdinalEspace>& espaces, const QString& prefixeExplication,
                                     const QString& explication);
  ~TFrameASDelegationAuthentification() override;

  // Builds the lists and reads the state, at the end of creation
  // (TOvSkinFrame::Construire), when the virtual operations answer for the
  // subclass.
  void Initialiser() override;

  // Hook run before the assignments are sent; nothing here.
  virtual void AvantEnregistrementAffectations() {}
  virtual void InitialiserLibelles();
  virtual bool EstPublie() = 0;
  virtual QString TitreColonneModes();
  virtual QString NomModeDeLogin(TypeModeDeLogin mode) = 0;
  virtual QString NomEspace(TypeOrdinalEspace espace) = 0;

  // Reads the manager's state into the lists, the buttons and the subject.
  void Actualiser();

  // ---- Commands (each as the page's controls run it)

  // Defines a new set of the protocol row's protocol.
  void DefinirParametres(uint32_t numeroProtocole);
  // Opens the settings of the parameter row.
  void ConfigurerParametres(uint32_t numero);
  // Deletes the set of the first selected line after the question.
  void SupprimerSelection();
  // Activates or deactivates the parameter row's set.
  void BasculerActif(uint32_t numero);
  // A click in the assignment grid (grid column and row, titles included):
  // the row takes the column's protocol and every assignment is sent.
  void CliquerAffectation(int32_t col, int32_t row);
  void ChoisirCertificat();
  void ImporterCertificat();
  void AfficherAide();

  // ---- State

  TGestionASDelegationsAuthentification* Gestion() const { return FGestion; }
  TGestionServeurAdministre* Entite() const { return FEntite; }
  const QString& PrefixeExplication() const { return FPrefixeExplication; }
  // What the lists show, over the manager's state as last read.
  const TModelePageDelegation& ModelePage() const { return FModele; }
  // The drawn settings button of a parameter row; nil for another row.
  TDrawButton* BoutonParametres(uint32_t numero) const;
  bool ImportEleve() const { return FImportEleve; }

  TOvGroupBox* GrpDelegations() const { return FGrpDelegations; }
  TOvGroupBox* GrpCertificat() const { return FGrpCertificat; }
  TOvLabel* LabelExplication() const { return FLabelExplication; }
  TOvLabel* LabelModeLoginEspaces() const { return FLabelModeLoginEspaces; }
  TOvLabel* LabelObjetCertificat() const { return FLabelObjetCertificat; }
  TOvSkinListe* ListeParametresDelegations() const { return FListeParametresDelegations; }
  TOvSkinListe* ListeAffectations() const { return FListeAffectations; }
  TOvPanelEdit* EditObjetCertificat() const { return FEditObjetCertificat; }
  TOvButton* BtnGestionCertificat() const { return FBtnGestionCertificat; }
  TOvButton* BtnImporterCertificat() const { return FBtnImporterCertificat; }
  TOvButton* BtnAideCertificat() const { return FBtnAideCertificat; }
  QWidget* PnlConteneurBoutonCertificat() const { return FPnlConteneurBoutonCertificat; }

  // The certificate the administrator chooses in the machine's "MY" store
  // (nil: cancelled); tests replace it.
  std::function<IPtr<ICertificat>(QWidget* proprietaire)> ChoixCertificat;
  // Whether the process may change the machine's stores; tests replace it.
  std::function<bool()> EstAdministrateur;

 private:
  // False, after the message, when the server is published.
  bool VerifierNonPublie();
  // Opens the provider's settings; true when validated.
  bool OuvrirParametres(IFournisseurInformationDelegation* fournisseur, const QString& titre);
  // The drawn buttons of the rows the table holds, removed from the list.
  void SupprimerBoutonsParametres();
  // A drawn settings button for each parameter row.
  void CreerBoutonsParametres();
  void CreerColonnesAffectations();
  void AfficherSujetCertificat(ICertificat* certificat);

  TGestionServeurAdministre* FEntite;
  TGestionASDelegationsAuthentification* FGestion;
  IPtr<IAttente> FAttente;
  IPtr<IMonsieurFiche> FAide;
  IPtr<IGestionCacheImages> FFournisseurImages;
  std::vector<TypeModeDeLogin> FModesDeLogin;
  std::vector<TypeOrdinalEspace> FEspaces;
  QString FPrefixeExplication;
  TModelePageDelegation FModele;
  IPtr<TObservateurActualisation> FObservateur;
  bool FImportEleve = false;
  bool FInitialise = false;

  TOvGroupBox* FGrpDelegations;
  TOvLabel* FLabelExplication;
  TOvSkinListe* FListeParametresDelegations;
  TOvLabel* FLabelModeLoginEspaces;
  TOvSkinListe* FListeAffectations;
  TOvGroupBox* FGrpCertificat;
  QWidget* FPnlObjetCertificat;
  TOvButton* FBtnAideCertificat;
  TOvLabel* FLabelObjetCertificat;
  TOvPanelEdit* FEditObjetCertificat;
  QWidget* FPnlConteneurBoutonCertificat;
  TOvButton* FBtnGestionCertificat;
  TOvButton* FBtnImporterCertificat;
};

// The product family's page: the publication manager's flag, its login
// modes' names; its spaces given by kind, unnamed.
class TFrameDelegationAuthentificationKel : public TFrameASDelegationAuthentification {
 public:
  TFrameDelegationAuthentificationKel(QWidget* owner, TGestionServeurAdministre* entite, IAttente* attente,
                                      IMonsieurFiche* aide, IGestionCacheImages* fournisseurImages,
                                      const std::vector<TypeModeDeLogin>& modesDeLogin,
                                      const std::vector<TypeGenreEspace>& espaces, const QString& prefixeExplication,
                                      const QString& explication);
  bool EstPublie() override;
  // "Mode administratif", "Mode enseignant", "Mode vie scolaire"; raises
  // "Mode de login inconnu" for any other value.
  QString NomModeDeLogin(TypeModeDeLogin mode) override;
  // Empty.
  QString NomEspace(TypeOrdinalEspace espace) override;

 private:
  TGestionASPublicationServeurTremline* FPublication;
};

class TInstanciateurFrameASDelegationAuthentificationTremline : public TInstanciateurFrameAS {
 public:
  // The explanation's prefix goes on its own line above it (none when empty).
  explicit TInstanciateurFrameASDelegationAuthentificationTremline(const TypeParametresPageDelegation& parametres,
                                                                   const QString& prefixeExplication = QString());

  // The page over the entity as a server model; another entity raises
  // EInvalidCast.
  QWidget* CreerFrame(QWidget* proprietaire) override;
  const TypeParametresPageDelegation& Parametres() const { return FParametres; }

 private:
  TypeParametresPageDelegation FParametres;
  QString FPrefixeExplication;
  IPtr<IAttente> FAttente;
  IPtr<IMonsieurFiche> FMonsieurFiche;
  IPtr<IGestionCacheImages> FCacheImages;
};

// The product family's settings-form providers: each makes its protocol's
// form for the server model and the help service (the caller owns the form).
// The SAML and WS-Federation ones make it through CreerFrame.
template <TypeDelegationAuthentification KProtocole>
class TFournisseurFrameParametresDelegationFederation_ : public TFournisseurFrameParametresDelegation {
 public:
  TFournisseurFrameParametresDelegationFederation_(TGestionServeurAdministre* serveur, IMonsieurFiche* aide)
      : TFournisseurFrameParametresDelegation(KProtocole, serveur, aide) {}
  QObject* CreerFrameConfiguration(IFournisseurInformationDelegation* fournisseur) final {
    return CreerFrame(fournisseur);
  }

 protected:
  virtual QObject* CreerFrame(IFournisseurInformationDelegation* fournisseur) = 0;
};
using TFournisseurFrameParametresDelegationSaml_ =
    TFournisseurFrameParametresDelegationFederation_<TypeDelegationAuthentification::daSAML>;
using TFournisseurFrameParametresDelegationWsFed_ =
    TFournisseurFrameParametresDelegationFederation_<TypeDelegationAuthentification::daWsFed>;

// A TFrameParametresClientSaml with the product's anchors (AncresAideSaml).
class TFournisseurFrameParametresDelegationSamlKel : public TFournisseurFrameParametresDelegationSaml_ {
 public:
  using TFournisseurFrameParametresDelegationSaml_::TFournisseurFrameParametresDelegationSaml_;

 protected:
  QObject* CreerFrame(IFournisseurInformationDelegation* fournisseur) override;
};

// A TFrameParametresClientWsFed with the six group profiles and the
// product's anchors (AncresAideWsFed).
class TFournisseurFrameParametresDelegationWsFedKel : public TFournisseurFrameParametresDelegationWsFed_ {
 public:
  using TFournisseurFrameParametresDelegationWsFed_::TFournisseurFrameParametresDelegationWsFed_;

 protected:
  QObject* CreerFrame(IFournisseurInformationDelegation* fournisseur) override;
};

// A TFrameParametresClientCasKel.
class TFournisseurFrameParametresDelegationCasKel : public TFournisseurFrameParametresDelegation {
 public:
  TFournisseurFrameParametresDelegationCasKel(TGestionServeurAdministre* serveur, IMonsieurFiche* aide)
      : TFournisseurFrameParametresDelegation(TypeDelegationAuthentification::daCAS, serveur, aide) {}
  QObject* CreerFrameConfiguration(IFournisseurInformationDelegation* fournisseur) override;
};

// The help anchors of the SAML and WS-Federation screens for a product
// (an empty anchor hides its button).
TypeTableauContexteAideSaml AncresAideSaml(TypeProduitOrvane produit);
TypeTableauContexteAideWsFed AncresAideWsFed(TypeProduitOrvane produit);
// The user profiles whose group values the WS-Federation screen sets, with their labels.
const std::vector<TypeProfilUtilisateurCas>& ProfilsGroupesWsFed();
QStringList LibellesProfilsGroupesWsFed();

// The delegation's places (InstallerDelegationAuthentification), then the
// delegation page's own, the CAS dialogs and the family's settings-form
// providers of CAS, WS-Federation and SAML 2.
void InstallerEcransDelegationAuthentification();

}  // namespace orvane
