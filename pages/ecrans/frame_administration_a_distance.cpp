#include "pages/ecrans/frame_administration_a_distance.h"

#include "application/couleur.h"
#include "console/gestion_serveur_administre_tremline.h"
#include "pages/ecrans/fiche_ajoute_plage_ip.h"
#include "pages/gestion_administration_a_distance.h"
#include "pages/modele_parametre_securite_client_serveur.h"
#include "pages/parametres_publication_serveur.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/controls/saisie_port_tcp.h"
#include "ui/forms/fiche_parente_pour_dialogue.h"
#include "ui/forms/panel_titre.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr const char16_t* kNomsColonnes[] = {u"MasqueIp"};

TOvLabel* Libelle(QWidget* parent, const QString& texte) {
  auto* label = new TOvLabel(parent);
  label->SetCaption(texte);
  label->SetWordWrap(true);
  return label;
}

}  // namespace

// ---- TInfoColonneOvSkinListe1 ----

TInfoColonneOvSkinListe1::TInfoColonneOvSkinListe1(TFrameAdministrationADistance* APage, TOvListeTableau* AListe,
                                                   const QString& ANom, int32_t ALargeur, const QString& AHint)
    : TOvColonneTableauPage(AListe, ANom, ALargeur, AHint), FPage(APage) {}

TInfoColonneOvSkinListe1* TInfoColonneOvSkinListe1::CreateCol(TFrameAdministrationADistance* APage,
                                                              TOvListeTableau* AListe, int32_t AIndexNom,
                                                              int32_t ALargeur, const QString& AHint) {
  return new TInfoColonneOvSkinListe1(APage, AListe, QString::fromUtf16(kNomsColonnes[AIndexNom]), ALargeur, AHint);
}

bool TInfoColonneOvSkinListe1::DessinerCellule(QPainter* peintre, const QRect& rectangle, int32_t ligne,
                                               uint8_t etat) {
  peintre->save();
  if (etat & ecSurbrillance) peintre->fillRect(rectangle, QColor(0xCC, 0xE8, 0xFF));
  QFont f = peintre->font();
  f.setBold(true);
  peintre->setFont(f);
  peintre->setPen(Qt::black);
  peintre->drawText(rectangle.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                    FPage->Modele()->TexteLigne(ligne));
  peintre->restore();
  return true;
}

QString TInfoColonneOvSkinListe1::DessinerCelluleTitre() { return SBlocAdressesIP.Charger(); }

// The list shows its creation caption.
bool TInfoColonneOvSkinListe1::DessinerCelluleCreation(QPainter*, const QRect&) { return false; }

TypeHintCelluleListe TInfoColonneOvSkinListe1::Hint(int32_t ligne) {
  return {FPage->Modele()->HintLigne(ligne), 0, true};
}

void TInfoColonneOvSkinListe1::AppliquerProcedureEdition(int32_t, int32_t ligne, TypeToucheDeValidation,
                                                         bool& continuerEdition) {
  continuerEdition = false;
  FPage->EditerLigne(ligne);
}

// ---- TFrameAdministrationADistance ----

TFrameAdministrationADistance::TFrameAdministrationADistance(QWidget* proprietaire, TGestionServeurAdministre* AEntite)
    : TOvSkinFrame(proprietaire), FEntite(AEntite), FModele(Creer<TModeleAdministrationADistance>(AEntite)) {
  ExecuterDialogue = [](TFicheAjoutePlageIP& fiche) { return fiche.ExecuterModal(); };
  auto* disposition = new QVBoxLayout(this);

  FPanelTitre = new TOvPanelTitre(this);
  FChkAutoriser = new TOvCheckBox(FPanelTitre);
  FPanelTitre->AjouterControleGauche(FChkAutoriser);
  disposition->addWidget(FPanelTitre);

  auto* port = new QHBoxLayout;
  FLblPort = Libelle(this, QString());
  FEditPort = new TOvPanelEdit(this);
  FBtnDefaut = new TOvButton(this);
  FBtnDefaut->SetGroupeAlignementIndex(-1);
  port->addWidget(FLblPort);
  port->addWidget(FEditPort);
  port->addStretch(1);
  port->addWidget(FBtnDefaut);
  disposition->addLayout(port);

  FLabelErreurActivation = Libelle(this, QString());
  FLabelErreurActivation->SetCouleurPolice(clRed);
  disposition->addWidget(FLabelErreurActivation);
  FLblPolitique = Libelle(this, QString());
  QFont gras = FLblPolitique->font();
  gras.setBold(true);
  FLblPolitique->setFont(gras);
  disposition->addWidget(FLblPolitique);
  FLblInfoSecurite = Libelle(this, QString());
  disposition->addWidget(FLblInfoSecurite);
  FListe = new TOvListeTableau(this);
  disposition->addWidget(FListe, 1);
  FLabelAucuneAdresse = Libelle(this, QString());
  FLabelAucuneAdresse->SetCouleurPolice(clRed);
  disposition->addWidget(FLabelAucuneAdresse);
  FLabelExplication = Libelle(this, QString());
  disposition->addWidget(FLabelExplication);

  FModele->SurActualisation = [this] { AfficherParametres(); };
  FEntite->AbonnerActualisation(FModele.get(), false);
}

TFrameAdministrationADistance::~TFrameAdministrationADistance() {
  FEntite->DesabonnerActualisation(FModele.get(), false);
  FModele->SurActualisation = nullptr;
}

void TFrameAdministrationADistance::Initialiser() {
  FPanelTitre->SetCaption(QString());
  FChkAutoriser->SetCaption(SAutoriserAdministrationDistance.Charger());
  QFont titre = FChkAutoriser->font();
  titre.setBold(true);
  FChkAutoriser->setFont(titre);
  FLblPort->SetCaption(SPortAdministrationTCP.Charger());
  FBtnDefaut->SetCaption(SValeursParDefaut.Charger());
  FLblPolitique->SetCaption(STitreParametresSecurite.Charger());
  FLblInfoSecurite->SetCaption(SInfoSecuriteDistance.Charger());
  FLabelAucuneAdresse->SetCaption(SAucuneAdresseDefinie.Charger());

  FListe->SetVelmoOptions(AvecCreation | AvecSuppression | AvecModification);
  FListe->SetLibelleCreationLong(SAjouterBlocAdressesIP.Charger());
  FListe->SetShowHintTitre(true);
  TInfoColonneOvSkinListe1::CreateCol(this, FListe, 0, FListe->width(), SBlocAdressesIP.Charger());
  QFont grasTitre = FListe->horizontalHeader()->font();
  grasTitre.setBold(true);
  FListe->horizontalHeader()->setFont(grasTitre);
  FListe->SurCreation = [](TOvListeTableau* l) { l->ActionEdition(-1, 0); };
  FListe->SurSuppression = [this](TOvListeTableau*) { ListesSurSuppression(); };
  FListe->SurForcerHint = [](int32_t, int32_t) { return true; };
  FListe->SurSelection = [this] {
    const int32_t ligne = FListe->LigneSelectionnee();
    FListe->SetTexteDrag(ligne >= 0 ? FModele->TexteLigne(ligne) : QString());
  };

  FChkAutoriser->SurClic = [this] { ChkActiverClick(); };
  FEditPort->SurClic = [this] { SaisirPort(); };
  connect(FBtnDefaut, &QPushButton::clicked, this, [this] { BtnDefautClick(); });
  AfficherParametres();
}

void TFrameAdministrationADistance::AfficherParametres() {
  const TypeAffichageAdministrationDistance a = FModele->Afficher();
  FLabelErreurActivation->SetCaption(a.Message);
  FEditPort->SetText(a.Port);
  ChangerCocheSansClic(FChkAutoriser, a.Coche);
  FEditPort->setEnabled(a.ChampsActifs);
  FListe->setEnabled(a.ChampsActifs);
  FBtnDefaut->setEnabled(a.ChampsActifs);
  FEditPort->SetHint(a.HintPort);
  FListe->setToolTip(a.HintPort);
  AjusterNombreLignes();
}

void TFrameAdministrationADistance::AjusterNombreLignes() {
  FListe->SetNombreLignes(FModele->NombreBlocs());
  FListe->viewport()->update();
  FLabelAucuneAdresse->setVisible(FModele->AucunBlocVisible(FChkAutoriser->Checked()));
}

void TFrameAdministrationADistance::ChkActiverClick() {
  FModele->Activer(FChkAutoriser->Checked());
  AfficherParametres();
}

void TFrameAdministrationADistance::SaisirPort() {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  uint16_t port = FModele->Port();
  TypeToucheDeValidation touche = tvAucune;
  if (SaisirPortTCP(port, FEditPort, FEditPort->RectangleTexte(0), touche, true, false, true))
    FModele->ChangerPort(port);
  AfficherParametres();
}

void TFrameAdministrationADistance::BtnDefautClick() {
  FModele->ValeursParDefaut();
  AfficherParametres();
}

void TFrameAdministrationADistance::EditerLigne(int32_t ligne) {
  TFicheAjoutePlageIP fiche(FicheParentePourDialogue(this));
  fiche.Initialiser(FModele->BlocALaLigne(ligne));
  if (ExecuterDialogue(fiche) != kResultatOk) return;
  FModele->AppliquerBlocs(ligne, fiche.Resultat());
  AjusterNombreLignes();
}

void TFrameAdministrationADistance::ListesSurSuppression() {
  const int32_t ligne = FListe->LigneSelectionnee();
  if (ligne < 0) return;
  FModele->Supprimer(ligne);
  AjusterNombreLignes();
}

// ---- TInstanciateurFrameAdministrationADistance ----

QWidget* TInstanciateurFrameAdministrationADistance::CreerFrame(QWidget* proprietaire) {
  return TOvSkinFrame::Construire<TFrameAdministrationADistance>(proprietaire,
                                                                 EntiteEn<TGestionServeurAdministre>());
}

void InstallerEcransAdministrationADistance() {
  InstallerGestionAdministrationADistance();
  InstallerCreationInstanciateurPage(pstAdministrationDistance, [](TGestionServeurAdministreServeurTremline* modele) {
    return IPtr<IInstanciateurFrameAS>(Creer<TInstanciateurFrameAdministrationADistance>(modele));
  });
}

}  // namespace orvane
