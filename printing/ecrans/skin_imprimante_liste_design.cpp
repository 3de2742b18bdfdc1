/*
 * Builds the print settings panel in code: the data to print, the output kind, the tabs of layout,
 * content and options, and the button row. The constructor runs the Construire methods, which give
 * the controls object names that later code looks up with findChild, then applies the initial
 * visibilities and wires the transfer list. Lists that depend on the system or on the settings are
 * filled by Loaded at the first show. Setters that change which parts are visible mostly end in
 * Relayout, which restores the docking order and realigns. The form at the end hosts such a panel
 * and takes its height from HauteurIdeale.
 */
#include "printing/ecrans/skin_imprimante_liste_design.h"

#include "platform/systeme/imprimantes.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/controls/edit_numerique.h"
#include "ui/controls/group_box.h"
#include "ui/controls/utilitaires_controles.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/image_png.h"
#include "ui/forms/fiches/panel_titre.h"
#include "ui/lists/panneau/skin_liste_parametrable.h"

#include <QEvent>
#include <QFontDatabase>
#include <QPixmap>
#include <QTabBar>

#include <algorithm>
#include <exception>
#include <utility>

namespace orvane::impression {

namespace {

// A function-local static, built at first use and shared by every panel. ConstruireOnglets reads
// it once, so a provider set later changes only the panels created afterwards.
TFournisseurLegende& LegendeOptions() {
  static TFournisseurLegende fournisseur;
  return fournisseur;
}

TFournisseurLegende& LegendeAutresOptions() {
  static TFournisseurLegende fournisseur;
  return fournisseur;
}

// The glyph of the advanced PDF options' toggle buttons.
constexpr uint32_t kGlypheOptionsAvancees = 61489;

// Returns the control with its own type, so creation, naming and docking fit in one expression.
// The name matters: findChild uses several of these names as keys, and renaming one here without
// its lookup breaks the lookup. alNone leaves the alignment as it is.
template <class T>
T* Nommer(T* controle, const char16_t* nom, TAlign align = alNone) {
  controle->setObjectName(QString::fromUtf16(nom));
  if (align != alNone) SetAlign(controle, align);
  return controle;
}

// A negative height keeps the panel's default one, which suits alClient and side panels; 0 is a
// real request and makes a host panel that takes no room until it is given a height.
QWidget* Panneau(QWidget* parent, const char16_t* nom, TAlign align, int32_t hauteur = -1) {
  auto* panneau = Nommer(new TOvSkinPanel(parent), nom, align);
  if (hauteur >= 0) panneau->resize(panneau->width(), hauteur);
  return panneau;
}

TOvGroupBox* Groupe(QWidget* parent, const char16_t* nom, const QString& legende, TAlign align) {
  auto* groupe = Nommer(new TOvGroupBox(parent), nom, align);
  groupe->SetCaption(u' ' + legende + u' ');
  return groupe;
}

TOvLabel* Libelle(QWidget* parent, const char16_t* nom, const QString& legende, TAlign align = alLeft) {
  auto* libelle = Nommer(new TOvLabel(parent), nom, align);
  libelle->SetCaption(legende);
  return libelle;
}

TOvCheckBox* Case(QWidget* parent, const char16_t* nom, const QString& legende, TAlign align = alTop,
                  const QString& hint = QString()) {
  auto* coche = Nommer(new TOvCheckBox(parent), nom, align);
  coche->SetCaption(legende);
  if (!hint.isEmpty()) coche->setToolTip(hint);
  return coche;
}

TOvRadioButton* Radio(QWidget* parent, const char16_t* nom, const QString& legende, TAlign align = alLeft) {
  auto* radio = Nommer(new TOvRadioButton(parent), nom, align);
  radio->SetCaption(legende);
  return radio;
}

TOvComboBox* Liste(QWidget* parent, const char16_t* nom, int32_t largeur, TAlign align = alLeft) {
  auto* liste = Nommer(new TOvComboBox(parent), nom, align);
  liste->setFixedWidth(largeur);
  return liste;
}

TOvFlatBoutonImage* BoutonPlat(QWidget* parent, const char16_t* nom, TAlign align = alLeft) {
  auto* bouton = Nommer(new TOvFlatBoutonImage(parent), nom, align);
  return bouton;
}

TOvButton* Bouton(QWidget* parent, const char16_t* nom, const QString& legende, TAlign align) {
  auto* bouton = Nommer(new TOvButton(parent), nom, align);
  bouton->SetCaption(legende);
  return bouton;
}

// The height with the margins when the control aligns with them.
int32_t HauteurAvecMarges(const QWidget* controle) {
  // A control 20 high with margins of 3 above and below counts 26 when it aligns with margins, and
  // 20 when it does not.
  const orvane::TMarges m = Margins(controle);
  return controle->height() + (AlignWithMargins(controle) ? m.Top + m.Bottom : 0);
}

// The margins of a panel that has a height, none at 0.
void AppliquerHauteur(QWidget* panneau, int32_t hauteur) {
  panneau->resize(panneau->width(), std::max(hauteur, 0));
  // Margins are switched off at 0, otherwise an unused host panel would still count its top and
  // bottom margins in HauteurAvecMarges.
  SetAlignWithMargins(panneau, hauteur != 0);
}

}  // namespace

void SetFournisseurLegendeOptions(TFournisseurLegende fournisseur) { LegendeOptions() = std::move(fournisseur); }

void SetFournisseurLegendeAutresOptions(TFournisseurLegende fournisseur) {
  LegendeAutresOptions() = std::move(fournisseur);
}

// The order of the calls matters. The SetAffichage methods find controls by name and use the
// result at once, so they come after the Construire methods; BrancherTransfert needs the
// FTransfert made by ConstruireOnglets; Relayout touches parts from all the builders and comes
// last.
TOvSkinImprimanteListeDesign::TOvSkinImprimanteListeDesign(QWidget* proprietaire) : TOvCustomSkinPanel(proprietaire) {
  setObjectName(u"ImprimanteListeDesign"_qs);
  SetPadding(this, {3, 3, 3, 3});
  resize(600, 500);
  // The empty host panels between the main groups start at height 0. Their places in the docking
  // order are kept by Relayout, and their heights are set through the SetHauteur methods.
  FPanelSurChoixDonnees = Panneau(this, u"PanelSurChoixDonnees", alTop, 0);
  ConstruireDonnees();
  FPanelSousChoixDonnees = Panneau(this, u"PanelSousChoixDonnees", alTop, 0);
  ConstruireSortie();
  FPanelSousChoixCible = Panneau(this, u"PanelSousChoixCible", alTop, 0);
  ConstruireOnglets();
  FPanelSousOnglet = Panneau(this, u"PanelSousOnglet", alBottom, 0);
  FPanelSousListe = Panneau(this, u"PanelSousListe", alBottom, 0);
  for (QWidget* p : {FPanelSousOnglet, FPanelSousListe}) {
    SetMargins(p, {3, 5, 3, 0});
    SetAlignWithMargins(p, true);
  }
  ConstruireBoutons();
  SetAffichageUnDocumentParRessource(false);
  SetAffichagePDFUnDocumentParRessource(false);
  SetAffichageEmailApercuDansLeCorpsDuMail(true);
  SetAffichageAdapterLisibiliteNoirEtBlanc(false);
  FGBRessAImprimer->setVisible(FAvecChoixDonnees);
  BrancherTransfert();
  Relayout();
}

// The handlers capture this panel, while FTransfert is a child widget that Qt destroys only after
// this body has run. Clearing them prevents an event raised during that destruction from reaching
// a panel already half destroyed. A handler added in BrancherTransfert must be cleared here too.
TOvSkinImprimanteListeDesign::~TOvSkinImprimanteListeDesign() {
  if (FTransfert) {
    FTransfert->OnListeChange = nullptr;
    FTransfert->SurRequetePassage = nullptr;
    FTransfert->SurAutoriserBoutonBas = nullptr;
    FTransfert->SurAutoriserBoutonHaut = nullptr;
    FTransfert->SurInfoDragOrigine = nullptr;
    FTransfert->SurInfoDragDestination = nullptr;
    FTransfert->SurDimensionnerColonnes = nullptr;
  }
  FGestionTransfert = nullptr;
}

void TOvSkinImprimanteListeDesign::ConstruireDonnees() {
  FGBRessAImprimer = Groupe(this, u"GBRessAImprimer", SPanneauDonneesAImprimer.Charger(), alTop);
  FGBRessAImprimer->resize(FGBRessAImprimer->width(), 45);
  QWidget* choix = Panneau(FGBRessAImprimer, u"PanelRessAImprimer", alTop, 20);
  // A braced list is evaluated from left to right, so the radio buttons are created in the order
  // written, each with the same margins.
  for (auto* radio :
       {Radio(choix, u"RBSelection", SPanneauSelection.Charger()),
        Radio(choix, u"RBExtraction", SPanneauExtraction.Charger()), Radio(choix, u"RBTout", SPanneauTout.Charger())}) {
    SetMargins(radio, {5, 0, 5, 5});
    SetAlignWithMargins(radio, true);
  }
  FPanelDetailRessAImprimer = Panneau(FGBRessAImprimer, u"PanelDetailRessAImprimer", alBottom, 16);
  for (auto* libelle : {Libelle(FPanelDetailRessAImprimer, u"LabelTitreDetailRessources", SPanneauDetail.Charger()),
                        Libelle(FPanelDetailRessAImprimer, u"LabelDetailRessources", QString())}) {
    SetMargins(libelle, {5, 0, 0, 0});
    SetAlignWithMargins(libelle, true);
  }
  // The detail row stays hidden until SetB_DetailRessources shows it together with its two labels.
  FPanelDetailRessAImprimer->hide();
}

// Puts the output radio buttons in the title bar of the group and gives each output its own panel
// below. The five panels are alClient in the same group, so they share one area rather than
// stacking. The last two radio buttons are created but hidden.
void TOvSkinImprimanteListeDesign::ConstruireSortie() {
  FGBSortieImpression = Nommer(new TOvGroupBox(this), u"GBSortieImpression", alTop);
  FGBSortieImpression->resize(FGBSortieImpression->width(), 150);
  SetPadding(FGBSortieImpression, {3, 3, 3, 3});
  auto* type = Nommer(new TOvPanelTitre(FGBSortieImpression), u"PanelTypeSortie", alTop);
  type->SetCaption(SPanneauTypeSortie.Charger() + u" :"_qs);
  // The radio buttons are created with alNone because the title panel places them itself through
  // AjouterControle.
  type->AjouterControle(Radio(type, u"RBSortieImprimante", SPanneauImprimante.Charger(), alNone), 0, 5);
  type->AjouterControle(Radio(type, u"RBSortieEmail", SPanneauEmail.Charger(), alNone), 0, 5);
  type->AjouterControle(Radio(type, u"RBSortiePDF", SPanneauPDF.Charger(), alNone), 0, 5);
  auto* ical = Radio(type, u"RBSortieIcal", SPanneauIcal.Charger(), alNone);
  type->AjouterControle(ical, 0, 5);
  ical->hide();
  auto* maileva = Radio(type, u"RBSortieMaileva", SPanneauMaileva.Charger(), alNone);
  type->AjouterControle(maileva, 0, 5);
  maileva->hide();
  ConstruireImprimante(Panneau(FGBSortieImpression, u"PanelImprimante", alClient));
  ConstruireEmail(Panneau(FGBSortieImpression, u"PanelEmail", alClient));
  ConstruirePDF(Panneau(FGBSortieImpression, u"PanelPDF", alClient));
  QWidget* ical2 = Panneau(FGBSortieImpression, u"PanelIcal", alClient);
  Case(ical2, u"IcalCBAvecDateDansNomFichier", SPanneauDateDansNom.Charger());
  Case(ical2, u"IcalCBOuvertureDossier", SPanneauOuvrirDossier.Charger());
  Panneau(FGBSortieImpression, u"PanelMaileva", alClient);
}

void TOvSkinImprimanteListeDesign::ConstruireImprimante(QWidget* parent) {
  QWidget* nom = Panneau(parent, u"PanelNomImprimante", alTop, 20);
  Libelle(nom, u"LabelImp1", SPanneauNom.Charger() + u" :"_qs);
  auto* configuration = BoutonPlat(nom, u"BoutonImprimante", alRight);
  configuration->SetResourceName(u"ImpParametres"_qs);
  configuration->SetHints(SPanneauConfiguration.Charger(), SPanneauConfiguration.Charger());
  SetMargins(configuration, {5, 0, 5, 0});
  SetAlignWithMargins(configuration, true);
  FLabelImp2 = Libelle(nom, u"LabelImp2", QString(), alClient);
  QString imprimante;
  // Reading the system's printers may throw, and the panel must still be built. The default
  // printer is preferred, then the first of the list; an error or an empty list both end in an
  // empty name, which is replaced below by the "no printer" caption.
  try {
    const TImprimantesSysteme imprimantes = LireImprimantesSysteme();
    imprimante = !imprimantes.ParDefaut.isEmpty() ? imprimantes.ParDefaut
                 : imprimantes.Noms.isEmpty()     ? QString()
                                                  : imprimantes.Noms.first();
  } catch (const std::exception&) {
    imprimante.clear();
  }
  if (imprimante.isEmpty()) imprimante = SPanneauAucuneImprimante.Charger();
  FLabelImp2->SetCaption(imprimante);
  FLabelImp2->setToolTip(imprimante);
  QWidget* format = Panneau(parent, u"PanelFormatImprimante", alTop, 24);
  Libelle(format, u"LabelFormat", SPanneauFormat.Charger() + u" :"_qs);
  Liste(format, u"ELabelFormat", 185);
  Libelle(format, u"LabelCopies", SPanneauNbCopies.Charger());
  // Left empty here; Loaded fills it with 1 to 50.
  FELabelCopies = Liste(format, u"ELabelCopies", 50);
  FCopiesTriees = Case(parent, u"CopiesTriees", SPanneauCopiesTriees.Charger());
  FImpressionNoirEtBlanc = Case(parent, u"ImpressionNoirEtBlanc", SPanneauNoirEtBlanc.Charger());
  FAdapterLisibiliteNoirEtBlanc = Case(parent, u"AdapterLisibiliteNoirEtBlanc", SPanneauLisibilite.Charger());
  Case(parent, u"CBUnDocumentParRessource", SPanneauUnDocumentParRessource.Charger());
  // Connected only once the check boxes exist, because ActualiserActivations uses them. The index
  // signal also fires while Loaded clears and fills the list, so the handler must accept an index
  // of -1.
  connect(FELabelCopies, &QComboBox::currentIndexChanged, this, [this] { ActualiserActivations(); });
  FImpressionNoirEtBlanc->SurClic = [this] { ActualiserActivations(); };
}

// Makes one set of paper format controls, used for both e-mail and PDF. The prefix keeps the names
// distinct: "Email" gives EmailRBA5, EmailEditL and EmailComboL, "PDF" gives PDFRBA5 and so on.
// ApresChangementParent looks up the unit lists by these full names.
void TOvSkinImprimanteListeDesign::ConstruireFormatDocument(QWidget* parent, const QString& prefixe) {
  const auto nom = [&prefixe](const char16_t* suffixe) { return prefixe + QString::fromUtf16(suffixe); };
  // std::pair turns the literals into pointers, so names of different lengths still give entries
  // of one type, as the list requires. The same holds for the tuples below.
  for (const auto& [suffixe, legende] :
       {std::pair{u"RBA5", SPanneauA5.Charger()}, std::pair{u"RBA4", SPanneauA4.Charger()},
        std::pair{u"RBA3", SPanneauA3.Charger()}, std::pair{u"RBPersonnalise", SPanneauPersonnalise.Charger()}}) {
    auto* radio = new TOvRadioButton(parent);
    radio->setObjectName(nom(suffixe));
    SetAlign(radio, alLeft);
    radio->SetCaption(legende);
  }
  for (const auto& [libelle, edit, unite, legende] :
       {std::tuple{u"LabelL", u"EditL", u"ComboL", SPanneauL.Charger()},
        std::tuple{u"LabelH", u"EditH", u"ComboH", SPanneauH.Charger()}}) {
    auto* l = new TOvLabel(parent);
    l->setObjectName(nom(libelle));
    SetAlign(l, alLeft);
    l->SetCaption(legende);
    auto* e = new TOvEdit(parent);
    e->setObjectName(nom(edit));
    SetAlign(e, alLeft);
    e->setFixedWidth(40);
    auto* u = new TOvComboBox(parent);
    u->setObjectName(nom(unite));
    SetAlign(u, alLeft);
    u->setFixedWidth(50);
    u->addItems({u"mm"_qs, u"px"_qs});
  }
}

void TOvSkinImprimanteListeDesign::ConstruireEmail(QWidget* parent) {
  QWidget* joindre = Panneau(parent, u"EmailPanelJoindre", alTop, 20);
  Libelle(joindre, u"EmailLabelJoindre", SPanneauJoindre.Charger());
  Case(joindre, u"EmailCBAvecPDF", SPanneauExtensionPDF.Charger(), alLeft);
  Case(joindre, u"EmailCBProtegerPDF", SPanneauProtege.Charger(), alLeft, SPanneauHintProtege.Charger());
  BoutonPlat(joindre, u"EmailBtnPDFProtegerAvance");
  Case(joindre, u"EmailCBPDFImprimable", SPanneauImprimable.Charger(), alLeft, SPanneauHintImprimable.Charger());
  Case(joindre, u"EmailCBAvecMhtml", SPanneauExtensionMhtml.Charger(), alLeft);
  auto* avances = BoutonPlat(joindre, u"EmailBtnPDFOptionsAvancees");
  // Group 1 with all buttons allowed up makes this a toggle: it stays down after a click and can
  // come up again with no other button of the group pressed.
  avances->SetGlyph(kGlypheOptionsAvancees, QColor());
  avances->SetGroupIndex(1);
  avances->SetAllowAllUp(true);
  Case(parent, u"EmailCBApercu", SPanneauApercuCorps.Charger());
  Case(parent, u"EmailCBAjusterDansEditeur", SPanneauAjusterEditeur.Charger());
  // The calendar box and, further down, the time zone panel are hidden at creation, while their
  // controls remain available by name.
  Case(parent, u"EmailCBAvecIcal", SPanneauExtensionIcs.Charger())->hide();
  QWidget* format = Panneau(parent, u"EmailPanelTailleFormat", alTop, 24);
  Libelle(format, u"EmailLabelFormat", SPanneauFormat.Charger() + u" :"_qs);
  Panneau(format, u"EmailPanelSeparateur", alLeft)->hide();
  ConstruireFormatDocument(format, u"Email"_qs);
  QWidget* ical = Panneau(parent, u"EmailPanelIcal", alTop, 40);
  SetMargins(ical, {0, 0, 0, 1});
  SetAlignWithMargins(ical, true);
  Radio(ical, u"EmailRBIcalAvecFuseauHoraire", SPanneauFuseauSysteme.Charger(), alTop);
  Radio(ical, u"EmailRBIcalSansFuseauHoraire", SPanneauSansFuseau.Charger(), alTop);
  ical->hide();
}

// The format panel is docked right at a width of 260 and the options fill what remains. Each
// option row has its own panel docked at the top, so hiding a row such as PDFPanelDocParRess frees
// its 20 pixels.
void TOvSkinImprimanteListeDesign::ConstruirePDF(QWidget* parent) {
  QWidget* format = Panneau(parent, u"PDFPanelFormat", alRight);
  format->resize(260, format->height());
  Libelle(format, u"PDFLabelFormat", SPanneauFormat.Charger() + u" :"_qs, alTop);
  ConstruireFormatDocument(format, u"PDF"_qs);
  QWidget* options = Panneau(parent, u"PDFPanelOptions", alClient);
  SetAlignWithMargins(options, true);
  QWidget* parRessource = Panneau(options, u"PDFPanelDocParRess", alTop, 20);
  Case(parRessource, u"PDFCBUnDocumentParRessource", SPanneauPDFParRessource.Charger());
  QWidget* protection = Panneau(options, u"PDFPanelProtectionsPDF", alTop, 20);
  Case(protection, u"PDFCBProtegerPDF", SPanneauProtege.Charger(), alLeft, SPanneauHintProtege.Charger());
  auto* avance = BoutonPlat(protection, u"PDFBtnProtegerAvance");
  SetMargins(avance, {0, 0, 15, 0});
  SetAlignWithMargins(avance, true);
  Case(protection, u"PDFCBPDFImprimable", SPanneauImprimable.Charger(), alLeft, SPanneauHintImprimable.Charger());
  auto* avances = BoutonPlat(protection, u"PDFBtnOptionsPDFAvancees");
  avances->SetGlyph(kGlypheOptionsAvancees, QColor());
  avances->SetGroupIndex(1);
  avances->SetAllowAllUp(true);
  QWidget* dossier = Panneau(options, u"PDFPanelDossier", alTop, 20);
  Case(dossier, u"PDFCBOuvertureDossier", SPanneauOuvrirDossier.Charger());
}

// The order of the onglet calls fixes the tab indexes: 0 layout, 1 content, 2 options, 3 other
// options, 4 e-mail. ApresChangementParent and the _Affichage setters use these numbers directly,
// so inserting or moving a tab means changing them as well.
void TOvSkinImprimanteListeDesign::ConstruireOnglets() {
  FPageControle = Nommer(new TPageControlHacked(this), u"PageControle", alClient);
  const auto onglet = [this](const char16_t* nom, const QString& legende) {
    // Created without a parent; addTab gives the page to the tab control, which then owns it.
    auto* page = Nommer(new TOvSkinPanel, nom);
    FPageControle->addTab(page, legende);
    return page;
  };
  FTabMiseEnPage = onglet(u"TabMiseEnPage", SPanneauMiseEnPage.Charger());
  FTabContenu = onglet(u"TabContenu", SPanneauContenu.Charger());
  // The first call returns the provider, the second runs it. Without a provider the built-in
  // caption is used.
  FTabOptions = onglet(u"TabOptions", LegendeOptions() ? LegendeOptions()() : SPanneauOptions.Charger());
  FTabAutresOptions =
      onglet(u"TabAutresOptions", LegendeAutresOptions() ? LegendeAutresOptions()() : SPanneauAutresOptions.Charger());
  FTabParametreEmail = onglet(u"TabParametreEmail", SPanneauParametresEmail.Charger());
  ConstruireMiseEnPage(FTabMiseEnPage);
  FGBContenu = Groupe(FTabContenu, u"GBContenu", SPanneauPersonnalisationColonnes.Charger(), alTop);
  FGBContenu->resize(FGBContenu->width(), 190);
  QWidget* selection = Panneau(FGBContenu, u"PanelSelection", alClient);
  SetMargins(selection, {6, 0, 6, 0});
  SetAlignWithMargins(selection, true);
  FTransfert = Nommer(new TOvSkinTransfert(selection), u"EdtSelection", alClient);
  FGBContenu->setVisible(FContenuAffichage);
  // Called by hand because the event override cannot run for a parent given to the base
  // constructor. It must follow the creation of the tabs, whose visibility it sets by index.
  ApresChangementParent();
}

// The upper frame is 110 high and splits into the font group at the left, the margins group at the
// right and the orientation group in the space between. Below it, the header, title and footer
// rows are separate panels so that each can be hidden alone.
void TOvSkinImprimanteListeDesign::ConstruireMiseEnPage(QWidget* onglet) {
  FCadreMMP = Panneau(onglet, u"CadreMMP", alTop, 110);
  FGBPolice = Groupe(FCadreMMP, u"GBPolice", SPanneauPolice.Charger(), alLeft);
  FGBPolice->resize(185, FGBPolice->height());
  FEFont = Liste(FGBPolice, u"EFont", 160, alTop);
  Libelle(FGBPolice, u"TailleFont", SPanneauTailleStandard.Charger(), alTop);
  FETailleFont = Liste(FGBPolice, u"ETailleFont", 45, alTop);
  FGBMarges = Groupe(FCadreMMP, u"GBMarges", SPanneauMarges.Charger(), alRight);
  FGBMarges->resize(200, FGBMarges->height());
  for (const auto& [libelle, edit, legende] :
       {std::tuple{u"Haut", u"EHaut", SPanneauHaut.Charger()}, std::tuple{u"Bas", u"EBas", SPanneauBas.Charger()},
        std::tuple{u"Gauche", u"EGauche", SPanneauGauche.Charger()},
        std::tuple{u"Droite", u"EDroite", SPanneauDroite.Charger()}}) {
    Libelle(FGBMarges, libelle, legende, alNone);
    auto* marge = Nommer(new TOvNumericEdit(FGBMarges), edit);
    marge->setFixedWidth(33);
    // The four margins are decimal values from 0 to 99 with two decimals.
    marge->SetValueType(vtFloat);
    marge->SetMinValue(0);
    marge->SetMaxValue(99);
    marge->SetDecimal(2);
    marge->SetShowDigits(true);
  }
  FGBOrientation = Groupe(FCadreMMP, u"GBOrientation", SPanneauOrientation.Charger(), alClient);
  SetAlignWithMargins(FGBOrientation, true);
  Radio(FGBOrientation, u"Portrait", SPanneauPortrait.Charger(), alTop);
  Radio(FGBOrientation, u"Paysage", SPanneauPaysage.Charger(), alTop);
  for (const auto& [nom, ressource] : {std::pair{u"ImagePortrait", u"ImpPortrait"}, {u"ImagePaysage", u"ImpPaysage"}}) {
    TOvLabel* image = Libelle(FGBOrientation, nom, QString(), alNone);
    image->setPixmap(QPixmap::fromImage(ChargerPNGRessource(QString::fromUtf16(ressource)).Image()));
    image->adjustSize();
  }

  FGBTitrePage = Groupe(onglet, u"GBTitrePage", SPanneauEnteteEtPied.Charger(), alTop);
  // Lets the group's height follow its rows, which the SetAvecChoixInfosPage setters may hide.
  SetAutoSize(FGBTitrePage, true);
  FPanelEntete = Panneau(FGBTitrePage, u"PanelEntete", alTop, 22);
  auto* entete = Libelle(FPanelEntete, u"ImpressionEntete", SPanneauEntete.Charger() + u" :"_qs);
  SetMargins(entete, {8, 0, 0, 0});
  SetAlignWithMargins(entete, true);
  Case(FPanelEntete, u"ImpressionDateEtHeure", SPanneauDateEtHeure.Charger(), alLeft);
  Case(FPanelEntete, u"ImpressionNumeroPage", SPanneauNumeroPage.Charger(), alLeft);
  Case(FPanelEntete, u"AvecNomBase", SPanneauNomBase.Charger(), alLeft);
  Case(FPanelEntete, u"ImpressionNomEtablissement", SPanneauNomEtablissement.Charger(), alLeft);
  FPanelTitrePage = Panneau(FGBTitrePage, u"PanelTitrePage", alTop, 24);
  Libelle(FPanelTitrePage, u"ImpressionTitreDePage", SPanneauTitreDePage.Charger() + u" :"_qs);
  // This box has no caption and is only 20 wide, as it stands directly before the title field. The
  // footer row below follows the same pattern.
  Case(FPanelTitrePage, u"ChkTitre", QString(), alLeft)->setFixedWidth(20);
  auto* titre = Nommer(new TOvEdit(FPanelTitrePage), u"ETitre", alLeft);
  titre->setFixedWidth(200);
  titre->SetMaxLength(250);
  Liste(FPanelTitrePage, u"ChoixEnteteEtablissement", 90, alRight);
  Libelle(FPanelTitrePage, u"FLblChoixEnteteEtab", SPanneauChoixEntete.Charger(), alRight);
  FPanelPiedDePage = Panneau(FGBTitrePage, u"PanelPiedDePage", alTop, 24);
  Libelle(FPanelPiedDePage, u"ImpressionPiedDePage", SPanneauPiedDePage.Charger() + u" :"_qs);
  Case(FPanelPiedDePage, u"ChkPied", QString(), alLeft)->setFixedWidth(20);
  auto* pied = Nommer(new TOvEdit(FPanelPiedDePage), u"EPied", alLeft);
  pied->setFixedWidth(200);
  pied->SetMaxLength(250);
  Liste(FPanelPiedDePage, u"ChoixPiedDePagePersonnalise", 90, alRight);
  Libelle(FPanelPiedDePage, u"FLblChoixPied", SPanneauChoixPied.Charger(), alRight);
}

void TOvSkinImprimanteListeDesign::ConstruireBoutons() {
  FPanelBoutons = Panneau(this, u"PanelBoutons", alBottom, 30);
  SetAlignWithMargins(FPanelBoutons, true);
  FBoutonPrint = Bouton(FPanelBoutons, u"BoutonPrint", SPanneauImprimer.Charger(), alRight);
  FBoutonPreview = Bouton(FPanelBoutons, u"BoutonPreview", SPanneauApercu.Charger(), alRight);
  FBoutonQuitter = Bouton(FPanelBoutons, u"BoutonQuitter", SPanneauFermer.Charger(), alRight);
  // Only this button carries a modal result; the others of the row get none here.
  FBoutonQuitter->SetModalResult(kResultatAnnuler);
  FBoutonFormatImpression =
      Bouton(FPanelBoutons, u"BoutonFormatImpression", SPanneauGestionParametres.Charger(), alLeft);
  FBoutonFormatImpression->hide();
}

// Routes the transfer list's events. The panel's own callback comes first, then FGestionTransfert,
// then a neutral default: passing and buttons are allowed, drag texts are empty and nothing else
// happens. The callbacks and FGestionTransfert are read at each event, so they can be set or
// replaced after the wiring.
void TOvSkinImprimanteListeDesign::BrancherTransfert() {
  FTransfert->OnListeChange = [this](QObject*) {
    if (OnEdtSelectionListeChange)
      OnEdtSelectionListeChange(this, FTransfert);
    else if (FGestionTransfert)
      FGestionTransfert->ListeChange(FTransfert);
  };
  FTransfert->SurRequetePassage = [this](QObject*, Cardinal element, TypeRequete) {
    if (OnEdtSelectionSurRequetePassage) return OnEdtSelectionSurRequetePassage(this, FTransfert, element);
    return FGestionTransfert ? FGestionTransfert->RequetePassage(FTransfert, element) : true;
  };
  FTransfert->SurAutoriserBoutonBas = [this](QObject*) {
    if (OnEdtSelectionSurAutoriserBoutonBas) return OnEdtSelectionSurAutoriserBoutonBas(this, FTransfert);
    return FGestionTransfert ? FGestionTransfert->AutoriserBoutonBas(FTransfert) : true;
  };
  FTransfert->SurAutoriserBoutonHaut = [this](QObject*) {
    if (OnEdtSelectionSurAutoriserBoutonHaut) return OnEdtSelectionSurAutoriserBoutonHaut(this, FTransfert);
    return FGestionTransfert ? FGestionTransfert->AutoriserBoutonHaut(FTransfert) : true;
  };
  // The two drag texts and the column sizing have no callback of the panel's own and go straight
  // to FGestionTransfert.
  FTransfert->SurInfoDragOrigine = [this](QObject*, int32_t col, int32_t row) {
    return FGestionTransfert ? FGestionTransfert->InfoDragOrigine(FTransfert, col, row) : QString();
  };
  FTransfert->SurInfoDragDestination = [this](QObject*, int32_t col, int32_t row) {
    return FGestionTransfert ? FGestionTransfert->InfoDragDestination(FTransfert, col, row) : QString();
  };
  FTransfert->SurDimensionnerColonnes = [this](QObject*) {
    if (FGestionTransfert) FGestionTransfert->DimensionnerColonnes(FTransfert);
  };
}

// Fills the lists at the first show rather than in the constructor, so limits and callbacks set
// between the two are taken into account.
void TOvSkinImprimanteListeDesign::Loaded() {
  // Set before the filling, so a SetTailleFontMin or SetTailleFontMax made from within
  // OnDefinirContenuListe rebuilds the size list at once.
  FCharge = true;
  QStringList familles = QFontDatabase::families();
  familles.sort(Qt::CaseInsensitive);
  FEFont->clear();
  FEFont->addItems(familles);
  const qsizetype arial = familles.indexOf(u"Arial"_qs);
  // Without Arial, indexOf gives -1, raised to 0 to select the first family; with no family at
  // all, -1 leaves nothing selected.
  FEFont->setCurrentIndex(familles.isEmpty() ? -1 : static_cast<int>(std::max<qsizetype>(arial, 0)));
  RemplirTaillesFont();
  FELabelCopies->clear();
  // The index is the number of copies minus one: index 0 is one copy, index 49 is fifty.
  for (int32_t n = 1; n <= 50; ++n) FELabelCopies->addItem(QString::number(n));
  FELabelCopies->setCurrentIndex(0);
  // Runs after the fonts, sizes and copies are filled, so the callback finds these lists ready.
  if (OnDefinirContenuListe) OnDefinirContenuListe(this, FTransfert);
  ActualiserActivations();
}

void TOvSkinImprimanteListeDesign::showEvent(QShowEvent* evenement) {
  // Filled before the base class handles the event, and only at the first show; hiding and showing
  // again keeps the user's choices.
  if (!FCharge) Loaded();
  TOvCustomSkinPanel::showEvent(evenement);
}

bool TOvSkinImprimanteListeDesign::event(QEvent* evenement) {
  const bool resultat = TOvCustomSkinPanel::event(evenement);
  // Runs after the base class has handled the change. A panel that is merely detached has no
  // parent and is left alone.
  if (evenement->type() == QEvent::ParentChange && parentWidget()) ApresChangementParent();
  return resultat;
}

// Puts the unit lists and the tabs back to a known state, at creation and whenever the panel gets
// a new parent. The lists are cleared before being filled, so units are not duplicated but the
// selection returns to mm; the first tab becomes current again.
void TOvSkinImprimanteListeDesign::ApresChangementParent() {
  for (const char16_t* nom : {u"EmailComboL", u"EmailComboH", u"PDFComboL", u"PDFComboH"}) {
    // A list that is not found is skipped, so this lookup accepts a missing name.
    if (auto* unite = findChild<TOvComboBox*>(QString::fromUtf16(nom))) {
      unite->clear();
      unite->addItems({u"mm"_qs, u"px"_qs});
    }
  }
  SetAlign(FPageControle, alClient);
  FPageControle->setTabVisible(0, true);
  // The visibilities come from the stored flags, so a choice made through the setters survives a
  // change of parent.
  FPageControle->setTabVisible(1, FContenuAffichage);
  FPageControle->setTabVisible(2, FOptionsAffichage);
  FPageControle->setTabVisible(3, FOptions2Affichage);
  FPageControle->setTabVisible(4, false);
  FPageControle->setCurrentIndex(0);
}

void TOvSkinImprimanteListeDesign::RemplirTaillesFont() {
  FETailleFont->clear();
  for (int32_t taille = FTailleFontMin; taille <= FTailleFontMax; ++taille)
    FETailleFont->addItem(QString::number(taille));
  if (FETailleFont->count() == 0) return;
  // An item's index is its size minus FTailleFontMin. With sizes 6 to 20, size 8 is at index 2;
  // with 10 to 20, size 8 is missing and the first item is selected.
  FETailleFont->setCurrentIndex(8 >= FTailleFontMin && 8 <= FTailleFontMax ? 8 - FTailleFontMin : 0);
}

// Sorting copies makes sense from two copies up, that is from index 1; both 0 and the -1 of an
// empty list disable it. The readability option needs its display flag and black and white
// printing checked.
void TOvSkinImprimanteListeDesign::ActualiserActivations() {
  FCopiesTriees->setEnabled(FELabelCopies->currentIndex() > 0);
  FAdapterLisibiliteNoirEtBlanc->setEnabled(FAffichageAdapterLisibiliteNoirEtBlanc &&
                                            FImpressionNoirEtBlanc->Checked());
}

void TOvSkinImprimanteListeDesign::ActualiserCadreMMP() {
  // The frame holds the three groups, so it disappears only when none of them is offered.
  FCadreMMP->setVisible(FAvecChoixOrientation || FAvecChoixMarges || FAvecChoixPolice);
}

// Brings sizes, visibility and docking order up to date after a part has been added, shown or
// hidden. It can be called repeatedly, as it works from the current state only.
void TOvSkinImprimanteListeDesign::Relayout() {
  if (auto* bouton = findChild<QWidget*>(u"BoutonImprimante"_qs)) SetAlign(bouton, alRight);
  // isHidden tells whether the widget itself was hidden; isVisible would also be false while the
  // form is not yet shown, and the group would vanish during construction. The same test is used
  // throughout this class.
  FGBTitrePage->setVisible(!FPanelEntete->isHidden() || !FPanelTitrePage->isHidden() || !FPanelPiedDePage->isHidden());
  for (QWidget* panneau : {FPanelSousOnglet, FPanelSousListe}) {
    const int32_t hauteur = TailleNecessaireContenu(panneau, false).height();
    // Only direct children count. A host panel into which nothing was placed gets height 0 and is
    // hidden; otherwise it takes the height its content needs.
    const bool vide = panneau->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty();
    panneau->resize(panneau->width(), vide ? 0 : hauteur);
    panneau->setVisible(!vide);
  }
  // The bottom parts are ordered explicitly, with the optional list between FPanelSousListe and
  // FPanelSousOnglet. Creation order is not enough, since that list arrives after the constructor
  // has run.
  std::vector<QWidget*> bas{FPanelBoutons, FPanelSousListe};
  if (FListeParametrable) bas.push_back(FListeParametrable);
  bas.push_back(FPanelSousOnglet);
  OrdonnerControlesAlignes(
      {FPanelSurChoixDonnees, FGBRessAImprimer, FPanelSousChoixDonnees, FGBSortieImpression, FPanelSousChoixCible});
  OrdonnerControlesAlignes(bas);
  OrdonnerControlesAlignes({FBoutonPrint, FBoutonPreview, FBoutonQuitter});
  OrdonnerControlesAlignes({FPanelEntete, FPanelTitrePage, FPanelPiedDePage});
  // The title group is aligned before the panel that contains it, so the outer alignment works
  // with its updated rows.
  AlignerControles(FGBTitrePage);
  AlignerControles(this);
}

// Computes the height that shows the tallest visible tab in full. The fixed parts are summed
// first, then each visible tab adds its content and the tab bar, and the largest total is kept.
// With 300 fixed, a bar of 25 and tabs of 240 and 190, the totals are 565 and 515, so 565 is kept;
// panel margins of 6 in all then bring it to 559.
int32_t TOvSkinImprimanteListeDesign::HauteurIdeale() const {
  const orvane::TMarges marges = Margins(this);
  const orvane::TMarges padding = Padding(this);
  int32_t fixe = HauteurAvecMarges(FPanelSurChoixDonnees) + HauteurAvecMarges(FPanelSousChoixDonnees);
  for (const QWidget* partie : std::initializer_list<const QWidget*>{FGBRessAImprimer, FGBSortieImpression,
                                                                     FPanelSousOnglet, FPanelSousListe, FPanelBoutons})
    if (!partie->isHidden()) fixe += HauteurAvecMarges(partie);
  fixe += marges.Top + marges.Bottom + padding.Top + padding.Bottom;
  int32_t hauteur = fixe;
  if (!FPageControle->isHidden()) {
    const orvane::TMarges mpc = Margins(FPageControle);
    const int32_t entete =
        FPageControle->tabBar()->sizeHint().height() + (AlignWithMargins(FPageControle) ? mpc.Top + mpc.Bottom : 0);
    for (int32_t n = 0; n < FPageControle->count(); ++n) {
      // A tab that is not offered must not enlarge the form.
      if (!FPageControle->isTabVisible(n)) continue;
      const QWidget* onglet = FPageControle->widget(n);
      int32_t contenu = 0;
      // Heights are added up, which supposes that the direct children of a tab are stacked from
      // top to bottom. The children's own hidden flag is tested, so tabs other than the current
      // one are measured correctly.
      for (const QWidget* enfant : onglet->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!enfant->isHidden()) contenu += HauteurAvecMarges(enfant);
      if (AlignWithMargins(onglet)) contenu += Margins(onglet).Top + Margins(onglet).Bottom;
      hauteur = std::max(hauteur, fixe + contenu + entete);
    }
  }
  // The panel's own margins were added to the fixed part above and are taken out again, so the
  // result is the height of the panel alone; TOvSkinFormImpression adds the bottom margin back
  // itself.
  if (hauteur != 0) hauteur -= marges.Top + marges.Bottom;
  if (FListeParametrable && !FListeParametrable->isHidden()) hauteur += HauteurAvecMarges(FListeParametrable);
  return hauteur;
}

void TOvSkinImprimanteListeDesign::MontrerPartie(QWidget* partie, bool valeur) {
  // isHidden differing from valeur means the part is already in the requested state: a shown part
  // gives false against true. Relayout is then spared.
  if (partie->isHidden() != valeur) return;
  partie->setVisible(valeur);
  Relayout();
}

// Docks an external list at the bottom of the panel, which becomes its Qt parent and so its owner.
// Null is accepted and takes the list out of the layout calculations.
void TOvSkinImprimanteListeDesign::SetListeParametrable(TOvSkinListeParametrable* liste) {
  FListeParametrable = liste;
  if (liste) {
    liste->setParent(this);
    SetAlign(liste, alBottom);
    // Qt hides a widget when its parent changes, so it has to be shown again.
    liste->show();
  }
  Relayout();
}

void TOvSkinImprimanteListeDesign::SetAvecChoixOrientation(bool valeur) {
  if (FAvecChoixOrientation == valeur) return;
  FAvecChoixOrientation = valeur;
  FGBOrientation->setVisible(valeur);
  // The frame around the three groups depends on this flag too, and is shown or hidden with the
  // last of them.
  ActualiserCadreMMP();
}

void TOvSkinImprimanteListeDesign::SetAvecChoixMarges(bool valeur) {
  if (FAvecChoixMarges == valeur) return;
  FAvecChoixMarges = valeur;
  FGBMarges->setVisible(valeur);
  ActualiserCadreMMP();
}

void TOvSkinImprimanteListeDesign::SetAvecChoixPolice(bool valeur) {
  FAvecChoixPolice = valeur;
  FGBPolice->setVisible(valeur);
  orvane::TMarges m = Margins(FGBOrientation);
  // Without the font group at its left, the orientation group starts at the frame's edge, so its
  // left margin drops to 0; the default margin returns with the font group.
  m.Left = valeur ? kMargesParDefaut.Left : 0;
  SetMargins(FGBOrientation, m);
  ActualiserCadreMMP();
}

void TOvSkinImprimanteListeDesign::SetAvecChoixDonnees(bool valeur) {
  FAvecChoixDonnees = valeur;
  FGBRessAImprimer->setVisible(valeur);
  Relayout();
}

// No flag is stored for this choice: the group's own hidden state is the value, so getter and
// setter cannot disagree. The header, title, footer and tabs choices work the same way.
bool TOvSkinImprimanteListeDesign::AvecChoixCible() const { return !FGBSortieImpression->isHidden(); }

void TOvSkinImprimanteListeDesign::SetAvecChoixCible(bool valeur) { MontrerPartie(FGBSortieImpression, valeur); }

bool TOvSkinImprimanteListeDesign::AvecChoixInfosPageEntete() const { return !FPanelEntete->isHidden(); }

void TOvSkinImprimanteListeDesign::SetAvecChoixInfosPageEntete(bool valeur) { MontrerPartie(FPanelEntete, valeur); }

bool TOvSkinImprimanteListeDesign::AvecChoixInfosPageTitreDePage() const { return !FPanelTitrePage->isHidden(); }

void TOvSkinImprimanteListeDesign::SetAvecChoixInfosPageTitreDePage(bool valeur) {
  MontrerPartie(FPanelTitrePage, valeur);
}

bool TOvSkinImprimanteListeDesign::AvecChoixInfosPagePiedDePage() const { return !FPanelPiedDePage->isHidden(); }

void TOvSkinImprimanteListeDesign::SetAvecChoixInfosPagePiedDePage(bool valeur) {
  MontrerPartie(FPanelPiedDePage, valeur);
}

bool TOvSkinImprimanteListeDesign::AvecOnglets() const { return !FPageControle->isHidden(); }

void TOvSkinImprimanteListeDesign::SetAvecOnglets(bool valeur) { MontrerPartie(FPageControle, valeur); }

// The set is a bit mask in which each button's enum value is its bit position: a value of 2 is
// tested with 4. An unchanged set returns early.
void TOvSkinImprimanteListeDesign::SetBoutonsVisible(TypeBoutons boutons) {
  if (FBoutonsVisible == boutons) return;
  FBoutonsVisible = boutons;
  const auto avec = [boutons](TypeBouton b) { return (boutons & (1u << b)) != 0; };
  FBoutonQuitter->setVisible(avec(BoutonFermer));
  FBoutonPreview->setVisible(avec(BoutonApercu));
  FBoutonPrint->setVisible(avec(BoutonImprimer));
  FBoutonFormatImpression->setVisible(avec(BoutonFormatImpression));
  // An empty set hides the whole row and drops its margins, so that no strip remains at the
  // bottom.
  FPanelBoutons->setVisible(boutons != 0);
  SetAlignWithMargins(FPanelBoutons, boutons != 0);
  Relayout();
}

void TOvSkinImprimanteListeDesign::SetAffichageUnDocumentParRessource(bool valeur) {
  FAffichageUnDocumentParRessource = valeur;
  // The lookup is used without a test, so this name must match the one given in
  // ConstruireImprimante, and the setter must not run before the controls exist.
  findChild<QWidget*>(u"CBUnDocumentParRessource"_qs)->setVisible(valeur);
}

void TOvSkinImprimanteListeDesign::SetAffichagePDFUnDocumentParRessource(bool valeur) {
  FAffichagePDFUnDocumentParRessource = valeur;
  // The row's panel is hidden along with its box; hiding the box alone would leave an empty row 20
  // high.
  findChild<QWidget*>(u"PDFPanelDocParRess"_qs)->setVisible(valeur);
  findChild<QWidget*>(u"PDFCBUnDocumentParRessource"_qs)->setVisible(valeur);
}

// The preview box and the fit box are offered or withdrawn together.
void TOvSkinImprimanteListeDesign::SetAffichageEmailApercuDansLeCorpsDuMail(bool valeur) {
  FAffichageEmailApercuDansLeCorpsDuMail = valeur;
  findChild<QWidget*>(u"EmailCBApercu"_qs)->setVisible(valeur);
  findChild<QWidget*>(u"EmailCBAjusterDansEditeur"_qs)->setVisible(valeur);
}

void TOvSkinImprimanteListeDesign::SetAffichageAdapterLisibiliteNoirEtBlanc(bool valeur) {
  FAffichageAdapterLisibiliteNoirEtBlanc = valeur;
  FAdapterLisibiliteNoirEtBlanc->setVisible(valeur);
  // The flag also takes part in enabling the box, so the enabled state is recomputed here.
  ActualiserActivations();
}

void TOvSkinImprimanteListeDesign::SetContenu_Affichage(bool valeur) {
  FContenuAffichage = valeur;
  FGBContenu->setVisible(valeur);
  // Index 1 is the content tab, as set by the order in ConstruireOnglets; the flag is stored for
  // ApresChangementParent, which applies it again. The two option setters below do the same with
  // indexes 2 and 3.
  FPageControle->setTabVisible(1, valeur);
}

void TOvSkinImprimanteListeDesign::SetOptions_Affichage(bool valeur) {
  FOptionsAffichage = valeur;
  FPageControle->setTabVisible(2, valeur);
}

void TOvSkinImprimanteListeDesign::SetOptions2_Affichage(bool valeur) {
  FOptions2Affichage = valeur;
  FPageControle->setTabVisible(3, valeur);
}

void TOvSkinImprimanteListeDesign::SetB_DetailRessources(bool valeur) {
  // An unchanged value returns before the lookups by name.
  if (FDetailRessources == valeur) return;
  FDetailRessources = valeur;
  FPanelDetailRessAImprimer->setVisible(valeur);
  for (const char16_t* nom : {u"LabelTitreDetailRessources", u"LabelDetailRessources"})
    findChild<QWidget*>(QString::fromUtf16(nom))->setVisible(valeur);
}

int32_t TOvSkinImprimanteListeDesign::HauteurPanelSurChoixDonnees() const { return FPanelSurChoixDonnees->height(); }

// Gives room to a host panel above the data choice. The height is set by the caller here, unlike
// that of the two bottom host panels, which Relayout derives from their content.
void TOvSkinImprimanteListeDesign::SetHauteurPanelSurChoixDonnees(int32_t hauteur) {
  AppliquerHauteur(FPanelSurChoixDonnees, hauteur);
}

int32_t TOvSkinImprimanteListeDesign::HauteurPanelSousChoixDonnees() const { return FPanelSousChoixDonnees->height(); }

void TOvSkinImprimanteListeDesign::SetHauteurPanelSousChoixDonnees(int32_t hauteur) {
  AppliquerHauteur(FPanelSousChoixDonnees, hauteur);
}

int32_t TOvSkinImprimanteListeDesign::HauteurPanelSousChoixCible() const { return FPanelSousChoixCible->height(); }

void TOvSkinImprimanteListeDesign::SetHauteurPanelSousChoixCible(int32_t hauteur) {
  AppliquerHauteur(FPanelSousChoixCible, hauteur);
}

int32_t TOvSkinImprimanteListeDesign::HauteurPanelSousOnglet() const { return FPanelSousOnglet->height(); }

// Sizes outside 1 to 39 are ignored, and the minimum is held at or below the current maximum. To
// go from 6-20 to 24-30, set the maximum first: starting with the minimum would stop it at 20.
void TOvSkinImprimanteListeDesign::SetTailleFontMin(int32_t taille) {
  if (taille < 1 || taille > 39) return;
  FTailleFontMin = std::min(taille, FTailleFontMax);
  // Before the first show there is no list to rebuild; Loaded will use the new limit.
  if (FCharge) RemplirTaillesFont();
}

void TOvSkinImprimanteListeDesign::SetTailleFontMax(int32_t taille) {
  if (taille < 1 || taille > 39) return;
  // The mirror case: with 6 to 20, asking for a maximum of 4 gives 6, so at least one size always
  // remains.
  FTailleFontMax = std::max(taille, FTailleFontMin);
  if (FCharge) RemplirTaillesFont();
}

// Creates no panel itself. The panel is expected as a direct child, which PanneauImpression finds
// when asked.
TOvSkinFormImpression::TOvSkinFormImpression(QWidget* proprietaire, const QString& texte, IInterface* interface)
    : TOvSkinForm(proprietaire), FTexte(texte), FInterface(interface) {}

// Searches the direct children at each call and returns the first panel found, or null. A panel
// placed inside another container is not seen.
TOvSkinImprimanteListeDesign* TOvSkinFormImpression::PanneauImpression() const {
  for (QObject* enfant : children())
    if (auto* panneau = dynamic_cast<TOvSkinImprimanteListeDesign*>(enfant)) return panneau;
  return nullptr;
}

void TOvSkinFormImpression::ApresAffichage() {
  TOvSkinForm::ApresAffichage();
  TOvSkinImprimanteListeDesign* panneau = PanneauImpression();
  if (!panneau) return;
  const orvane::TMarges marges = Margins(panneau);
  // y() already holds whatever lies above the panel, so only the ideal height and the bottom
  // margin are added: 40 + 559 + 3 gives 602. The width is kept. Without a panel the form keeps
  // its size.
  const int32_t hauteur = panneau->y() + panneau->HauteurIdeale() + (AlignWithMargins(panneau) ? marges.Bottom : 0);
  resize(width(), hauteur);
  // The panel is made to fill the form only after the resize, so that it takes the measured height
  // and then follows later changes of size.
  SetAlign(panneau, alClient);
}

}  // namespace orvane::impression
