/*
 * Provides a colour dialog with a hexagonal palette, a hue/saturation map, a luminance strip, six
 * numeric fields and custom slots. Whatever the user touches ends in the same steps: the new
 * colour goes to its label, FHLS is brought up to date, the other fields are written and the
 * pictures are redrawn. The label holds the result and FHLS drives the strip, the arrow and the
 * cross. Fields are mostly written without events, so that the HSL and RGB handlers do not call
 * each other in turn. TOvColorDialog wraps this in a modal call and keeps the custom colours in
 * the registry.
 */
#include "ui/forms/choix/dialogue_couleur.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/registre.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit_numerique.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/fiches/panneau_skin.h"

namespace orvane {

OV_TEXTE_RESSOURCE(SCouleurChoix, "Choix de couleur");
OV_TEXTE_RESSOURCE(SCouleurPersonnalisees, "Couleurs personnalisées");
OV_TEXTE_RESSOURCE(SCouleurDefinirPersonnalisees, "Définir les couleurs personnalisées >>");
OV_TEXTE_RESSOURCE(SCouleurAjouterPersonnalisees, "Ajouter aux couleurs personnalisées");
OV_TEXTE_RESSOURCE(SCouleurTeinte, "Teinte");
OV_TEXTE_RESSOURCE(SCouleurSaturation, "Saturation");
OV_TEXTE_RESSOURCE(SCouleurLuminance, "Luminance");
OV_TEXTE_RESSOURCE(SCouleurRouge, "Rouge");
OV_TEXTE_RESSOURCE(SCouleurVert, "Vert");
OV_TEXTE_RESSOURCE(SCouleurBleu, "Bleu");
OV_TEXTE_RESSOURCE(SCouleurAncienne, "Ancienne");
OV_TEXTE_RESSOURCE(SCouleurNouvelle, "Nouvelle");
OV_TEXTE_RESSOURCE(SCouleurOK, "OK");
OV_TEXTE_RESSOURCE(SCouleurAnnuler, "Annuler");
OV_TEXTE_RESSOURCE(SCouleurAide, "Aide");

namespace {

// Shared by the reading and the writing of the custom colours, which must use the same key.
const QString kCleCouleursPersonnalisees = QStringLiteral("Software\\Orvane\\CouleursPersonnalisees");

int32_t E(int32_t taille) { return MettreAEchelle(taille); }

// Index 0 gives A and index 2 gives C; these letters end the names of the stored values.
QChar Lettre(int32_t indice) { return QChar(u'A' + indice); }

// Hexadecimal digits only, their value within 32 bits.
bool LireHexadecimal(const QString& texte, TColor& valeur) {
  // An empty text is a failure and not zero. On every failure the caller's value is left
  // untouched.
  if (texte.isEmpty()) return false;
  uint32_t v = 0;
  for (const QChar c : texte) {
    const char16_t u = c.unicode();
    uint32_t chiffre = 0;
    if (u >= u'0' && u <= u'9')
      chiffre = u - u'0';
    else if (u >= u'a' && u <= u'f')
      chiffre = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
      chiffre = u - u'A' + 10;
    else
      return false;
    // Tested before the shift, which would push out the top digit. "FFFFFFFF" passes, as seven
    // digits give 0x0FFFFFFF; a ninth digit after it is refused. Leading zeros do no harm.
    if (v > 0x0FFFFFFFu) return false;
    v = (v << 4) | chiffre;
  }
  valeur = static_cast<TColor>(v);
  return true;
}

TColor CouleurPalette(uint32_t rrggbb) { return CouleurRGB(rrggbb); }

}  // namespace

// Packs the distinct readable colours at the front and leaves the remaining slots white, which
// stands for free. Execute relies on this and stops at the first white slot.
TCouleursPersonnalisees LireCouleursPersonnalisees(const QStringList& lignes) {
  TCouleursPersonnalisees cases;
  cases.fill(clWhite);
  size_t suivante = 0;
  // Lines beyond the number of slots are ignored. As each line fills one slot at most, suivante
  // cannot run past the array.
  const qsizetype nombre = std::min<qsizetype>(lignes.size(), kNombreCouleursPersonnalisees);
  for (qsizetype i = 0; i < nombre; ++i) {
    const QString& ligne = lignes.at(i);
    const qsizetype egal = ligne.indexOf(u'=');
    TColor valeur = clWhite;
    // A line needs a name before its equals sign. A line that cannot be read becomes white and is
    // dropped by the next test.
    if (egal <= 0 || !LireHexadecimal(ligne.mid(egal + 1), valeur)) valeur = clWhite;
    // While lines remain, at least one slot is still white, so this search rejects white as well
    // as duplicates. The values 000000FF, zz, 000000FF and 00FF0000 fill two slots: 000000FF and
    // 00FF0000.
    if (std::find(cases.begin(), cases.end(), valeur) != cases.end()) continue;
    cases.at(suivante++) = valeur;
  }
  return cases;
}

// Writes every slot, free ones included, as a letter and eight upper-case digits: 0xFF in the
// first slot gives "ColorA=000000FF". LireCouleursPersonnalisees reads the same form back.
QStringList EcrireCouleursPersonnalisees(const TCouleursPersonnalisees& couleurs) {
  QStringList lignes;
  for (int32_t i = 0; i < kNombreCouleursPersonnalisees; ++i)
    lignes << QStringLiteral("Color%1=%2")
                  .arg(Lettre(i))
                  .arg(QString::number(static_cast<uint32_t>(couleurs.at(static_cast<size_t>(i))), 16)
                           .rightJustified(8, u'0')
                           .toUpper());
  return lignes;
}

QStringList CouleursPersonnaliseesMemorisees() {
  TRegistre registre;
  QStringList lignes;
  for (int32_t i = 0; i < kNombreCouleursPersonnalisees; ++i) {
    const QString nom = QStringLiteral("Color") + Lettre(i);
    const QString valeur = registre.LireUserClef(kCleCouleursPersonnalisees, nom);
    // A missing or empty value adds no line, so the list may be shorter than the number of slots.
    if (!valeur.isEmpty()) lignes << nom + u'=' + valeur;
  }
  return lignes;
}

void MemoriserCouleursPersonnalisees(const QStringList& lignes) {
  TRegistre registre;
  for (const QString& ligne : lignes) {
    const qsizetype egal = ligne.indexOf(u'=');
    // A line without a name before the equals sign has no registry value to go to.
    if (egal <= 0) continue;
    registre.EcrireUserClef(kCleCouleursPersonnalisees, ligne.left(egal), ligne.mid(egal + 1));
  }
}

// Resolves a system colour to its present value; other colours pass unchanged. The dialog compares
// colours by exact value, which a system constant would defeat.
TColor ColorToRGB(TColor couleur) {
  return EstCouleurSysteme(couleur) ? TUtilitairesCouleur::SetRGB(CouleurQt(couleur).rgb()) : couleur;
}

// --- TOvImageEtiree ---

void TOvImageEtiree::SetPicture(const QImage& picture) {
  FPicture = picture;
  update();
}

// The picture is stretched to the widget, so widget coordinates must be scaled back before they
// are used on the bitmap, as ChoisirDansImage does.
void TOvImageEtiree::paintEvent(QPaintEvent* /*evenement*/) {
  if (FPicture.isNull()) return;
  QPainter peintre(this);
  peintre.drawImage(rect(), FPicture);
}

// Accepted, so that the moves and the release come here.
void TOvImageEtiree::mousePressEvent(QMouseEvent* evenement) { evenement->accept(); }

void TOvImageEtiree::mouseMoveEvent(QMouseEvent* evenement) {
  const QPoint p = evenement->position().toPoint();
  if (OnMouseMove) OnMouseMove(p.x(), p.y(), evenement->buttons());
}

// Reports the release of any button, and also a release outside the widget, since the press was
// accepted here.
void TOvImageEtiree::mouseReleaseEvent(QMouseEvent* evenement) {
  const QPoint p = evenement->position().toPoint();
  if (OnMouseUp) OnMouseUp(p.x(), p.y(), evenement->button());
}

void TOvImageEtiree::mouseDoubleClickEvent(QMouseEvent* evenement) {
  if (evenement->button() == Qt::LeftButton && OnDblClick) OnDblClick();
}

// --- TOvCaseCouleur ---

void TOvCaseCouleur::SetColor(TColor couleur) {
  FColor = couleur;
  update();
}

void TOvCaseCouleur::SetCouleurPolice(TColor couleur) {
  FCouleurPolice = couleur;
  update();
}

void TOvCaseCouleur::SetCaption(const QString& caption) {
  FCaption = caption;
  update();
}

void TOvCaseCouleur::SetMarquee(bool marquee) {
  FMarquee = marquee;
  update();
}

// Layers go from back to front: colour, bevel, marking, caption. The marking is inset by 2 pixels
// so that it does not touch the bevel.
void TOvCaseCouleur::paintEvent(QPaintEvent* /*evenement*/) {
  QPainter peintre(this);
  peintre.fillRect(rect(), CouleurQt(FColor));
  const QRect r = rect();
  // Lowered: dark above and left, light below and right; the marking is a
  // second sunken frame inside the bevel.
  const auto creux = [&peintre](const QRect& cadre, TColor sombre) {
    peintre.setPen(CouleurQt(sombre));
    peintre.drawLine(cadre.topLeft(), cadre.topRight());
    peintre.drawLine(cadre.topLeft(), cadre.bottomLeft());
    // Drawn after the dark lines, the light ones take the two corners they share, bottom left and
    // top right.
    peintre.setPen(CouleurQt(clBtnHighlight));
    peintre.drawLine(cadre.bottomLeft(), cadre.bottomRight());
    peintre.drawLine(cadre.topRight(), cadre.bottomRight());
  };
  if (FBiseau) creux(r, clBtnShadow);
  if (FMarquee) creux(r.adjusted(2, 2, -2, -2), cl3DDkShadow);
  if (!FCaption.isEmpty()) {
    peintre.setPen(CouleurQt(FCouleurPolice));
    peintre.drawText(r, Qt::AlignCenter, FCaption);
  }
}

void TOvCaseCouleur::mousePressEvent(QMouseEvent* evenement) { evenement->accept(); }

void TOvCaseCouleur::mouseReleaseEvent(QMouseEvent* evenement) {
  // A release outside the box cancels the click, as with an ordinary button.
  if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint()) && OnClick) OnClick();
}

void TOvCaseCouleur::mouseDoubleClickEvent(QMouseEvent* evenement) {
  if (evenement->button() == Qt::LeftButton && OnDblClick) OnDblClick();
}

// --- TOvPickColorDialog ---

const std::array<uint32_t, 61> TOvPickColorDialog::kCouleursPalette = {
    0xC34C1F, 0xD4534C, 0xA71B18, 0x802019, 0xA02E65,                                          //
    0xEC6719, 0xF49737, 0xF08557, 0xE73A1F, 0xC93E69, 0x9D526A,                                //
    0xDEBE62, 0xFDCF1D, 0xFDCF67, 0xED6566, 0xED679B, 0xCE6DA6, 0xB25A9E,                      //
    0xC5B074, 0xEFE51F, 0xFFED00, 0xF3D0B4, 0xF4DAD7, 0xD6A0C8, 0xAC75AE, 0x5B215F,            //
    0xA49E6C, 0xC9D410, 0xF2ED82, 0xF6F0B5, 0xFFFFFF, 0xA0D0D8, 0x9495CA, 0x654B99, 0x6974B6,  //
    0x677363, 0x7CB927, 0xA2C62B, 0x59BEBD, 0xAFDEF9, 0x6ACAF2, 0x4576BA, 0x212853,            //
    0x5C782A, 0x75B951, 0x6EBC81, 0x11B1D2, 0x4EC2EE, 0x21BBEF, 0x3454A0,                      //
    0x195A46, 0x43B061, 0x228F87, 0x0099DA, 0x408DCC, 0x1E64AD,                                //
    0x367167, 0x2F866B, 0x41768B, 0x1F5E74, 0x144897};

TOvPickColorDialog::TOvPickColorDialog(QWidget* proprietaire) : TOvSkinForm(proprietaire, 1) {
  // Comes first because everything after it writes to the controls.
  ConstruireControles();
  // Captions.
  setWindowTitle(SCouleurChoix.Charger());
  FLblNewClr->SetCaption(SCouleurNouvelle.Charger());
  FLblOldClr->SetCaption(SCouleurAncienne.Charger());
  // Red as the old and the new colour.
  FLblOldClr->SetColor(clRed);
  FLblOldClr->SetCouleurPolice(CouleurTexteContrastee(clRed));
  SetNouvelleCouleur(clRed);
  // The hue/saturation map at luminance 120.
  FMireHSL = QImage(kCoteMire, kCoteMire, QImage::Format_RGB32);
  for (int32_t y = 0; y < kCoteMire; ++y)
    for (int32_t x = 0; x < kCoteMire; ++x) {
      // The members run hue, luminance, saturation. Columns are hues, and saturation decreases
      // downwards: pixel (60, 40) has hue 60 and saturation 200. DessinerMarques and
      // ChoisirDansImage use the same axes.
      const TypeCouleurHLS hls{static_cast<uint16_t>(x), 120, static_cast<uint16_t>(240 - y)};
      FMireHSL.setPixel(x, y, 0xFF000000u | TUtilitairesCouleur::GetRGB(HLStoRGB(hls)));
    }
  // The palette.
  ConstruirePalette();
  // The strip and the pictures shown.
  FDegradeL = QImage(kLargeurDegrade, kHauteurDegrade, QImage::Format_RGB32);
  FImgPolygon->SetPicture(FPalette);
  FImgMireHSL->SetPicture(FMireHSL);
  // Red in every field.
  FHLS = RGBtoHLS(clRed);
  // FHLS has to be set before this call, which fills all six fields from it.
  MettreAJourChamps(3);
  RafraichirAffichage();
  // Collapsed: the right edge of the custom slots.
  resize(FPanelPerso->geometry().right() + 1, E(343));
  TerminerCreation();
}

TOvPickColorDialog::~TOvPickColorDialog() = default;

// Positions and sizes are given in unscaled units and pass through E, which adapts them to the
// display scale.
void TOvPickColorDialog::ConstruireControles() {
  setMinimumSize(E(100), E(100));
  resize(E(528), E(343));
  const auto placer = [](QWidget* w, int32_t x, int32_t y, int32_t l, int32_t h) {
    w->setGeometry(E(x), E(y), E(l), E(h));
  };

  FImgPolygon = new TOvImageEtiree(this);
  placer(FImgPolygon, 6, 6, 234, 196);
  FImgMireHSL = new TOvImageEtiree(this);
  placer(FImgMireHSL, 248, 6, 240, 240);
  for (TOvImageEtiree* image : {FImgPolygon, FImgMireHSL}) {
    // The lambda holds the image by value, as the loop variable is gone when it runs. Dragging
    // with the left button chooses continuously, and the release chooses once more.
    image->OnMouseMove = [this, image](int32_t x, int32_t y, Qt::MouseButtons boutons) {
      if (boutons & Qt::LeftButton) ChoisirDansImage(image, x, y);
    };
    image->OnMouseUp = [this, image](int32_t x, int32_t y, Qt::MouseButtons) { ChoisirDansImage(image, x, y); };
  }
  // The first click's release has already chosen the cell, so the double click only has to
  // validate.
  FImgPolygon->OnDblClick = [this] { PnlClr1DblClick(); };

  FPanelDegradeL = new TOvSkinPanel(this);
  placer(FPanelDegradeL, 499, 6, 9, 240);
  FPanelDegradeL->OnPaint = [this](QObject*) { PanelDegradeLPaint(); };
  FPanelArrow = new TOvSkinPanel(this);
  placer(FPanelArrow, 510, 0, 15, 252);
  FPanelArrow->OnPaint = [this](QObject*) { PanelArrowPaint(); };
  // The panel has no mouse callbacks of its own here; eventFilter turns its presses and moves into
  // a luminance.
  FPanelArrow->installEventFilter(this);
  FPanelArrow->setMouseTracking(false);

  // The old colour above the new one, in a lowered frame.
  auto* cadre = new QFrame(this);
  FPanelColor = cadre;
  cadre->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  cadre->setLineWidth(1);
  placer(cadre, 248, 248, 77, 62);
  FLblOldClr = new TOvCaseCouleur(cadre);
  FLblNewClr = new TOvCaseCouleur(cadre);
  // Read after the frame style, line width and geometry are set, since all three determine the
  // inner rectangle.
  const QRect dedans = cadre->contentsRect();
  FLblOldClr->setGeometry(dedans.left(), dedans.top(), dedans.width(), E(31));
  FLblNewClr->setGeometry(dedans.left(), dedans.top() + E(31), dedans.width(), dedans.height() - E(31));

  // Describes one label and its field: the label's right edge, the common top, the field's left
  // edge, its maximum, and the member that receives the created field.
  struct Champ {
    const TexteRessource* texte;
    int32_t droite, top, gaucheEdit, maximum;
    TOvNumericEdit** edit;
  };
  // Hue stops at 239 while saturation and luminance go up to 240; the colour components go up to
  // 255.
  const Champ champs[] = {
      {&SCouleurTeinte, 358, 251, 390, 239, &FEdH},    {&SCouleurSaturation, 337, 272, 390, 240, &FEdS},
      {&SCouleurLuminance, 334, 293, 390, 240, &FEdL}, {&SCouleurRouge, 444, 251, 478, 255, &FEdR},
      {&SCouleurVert, 455, 272, 478, 255, &FEdG},      {&SCouleurBleu, 454, 293, 478, 255, &FEdB}};
  for (size_t i = 0; i < std::size(champs); ++i) {
    const Champ& c = champs[i];
    auto* label = new TOvLabel(this);
    label->SetCaption(c.texte->Charger());
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The label is measured and then placed back from its right edge, so a longer text grows to
    // the left, away from the field.
    const int32_t largeur = label->sizeHint().width();
    label->setGeometry(E(c.droite) - largeur, E(c.top), largeur, label->sizeHint().height());
    FLabels.at(i) = label;
    auto* edit = new TOvNumericEdit(this);
    edit->SetMaxValue(c.maximum);
    edit->Increment = 1;
    edit->LargeIncrement = 10;
    edit->setAlignment(Qt::AlignRight);
    edit->setGeometry(E(c.gaucheEdit), E(c.top - 3), E(30), HauteurSaisieStandard());
    *c.edit = edit;
  }
  // Connected only when all six fields exist, because each handler reads three of them and writes
  // the other three.
  for (TOvNumericEdit* edit : {FEdH, FEdS, FEdL}) edit->OnChange = [this](QObject*) { EdHSLChange(); };
  for (TOvNumericEdit* edit : {FEdR, FEdG, FEdB}) edit->OnChange = [this](QObject*) { EdRGBChange(); };

  auto* lblPerso = new TOvLabel(this);
  lblPerso->SetCaption(SCouleurPersonnalisees.Charger());
  lblPerso->setGeometry(E(7), E(229), lblPerso->sizeHint().width(), lblPerso->sizeHint().height());
  FLabels.at(6) = lblPerso;

  FPanelPerso = new TOvSkinPanel(this);
  placer(FPanelPerso, 7, 245, 238, 39);
  for (int32_t i = 0; i < kNombreCouleursPersonnalisees; ++i) {
    auto* slot = new TOvCaseCouleur(FPanelPerso);
    slot->SetBiseau(true);
    // Eight slots per row: index 9 falls in the second column of the second row, at (29, 20)
    // before scaling.
    slot->setGeometry(E(29 * (i % 8)), E(20 * (i / 8)), E(29), E(20));
    // Slots are numbered from 1 for PnlClr and PnlClrClick, while FSlots starts at 0.
    slot->OnClick = [this, i] { PnlClrClick(i + 1); };
    slot->OnDblClick = [this] { PnlClr1DblClick(); };
    FSlots.at(static_cast<size_t>(i)) = slot;
  }

  const auto bouton = [&](const TexteRessource& texte, int32_t x, int32_t y, int32_t l, int32_t h) {
    auto* b = new TOvButton(this);
    b->SetAutoSize(false);
    b->SetCaption(texte.Charger());
    placer(b, x, y, l, h);
    return b;
  };
  FBtnOpenPerso = bouton(SCouleurDefinirPersonnalisees, 7, 285, 232, 24);
  QObject::connect(FBtnOpenPerso, &QPushButton::clicked, this, [this] { BtnOpenPersoClick(); });
  FBtnOK = bouton(SCouleurOK, 7, 312, 74, 24);
  FBtnOK->SetDefault(true);
  FBtnOK->SetModalResult(kResultatOk);
  FBtnCancel = bouton(SCouleurAnnuler, 87, 312, 73, 24);
  FBtnCancel->SetModalResult(kResultatAnnuler);
  FBtnHelp = bouton(SCouleurAide, 166, 312, 73, 24);
  // Hidden until Execute finds cdShowHelp among the options.
  FBtnHelp->setVisible(false);
  FBtnAddPerso = bouton(SCouleurAjouterPersonnalisees, 247, 312, 262, 24);
  QObject::connect(FBtnAddPerso, &QPushButton::clicked, this, [this] { BtnAddPersoClick(); });

  // Tab order of the table: the slots' panel, the buttons, the fields.
  QWidget* ordre[] = {FPanelPerso, FBtnOpenPerso, FBtnOK, FBtnCancel, FBtnHelp, FEdH,
                      FEdS,        FEdL,          FEdR,   FEdG,       FEdB,     FBtnAddPerso};
  for (size_t i = 1; i < std::size(ordre); ++i) setTabOrder(ordre[i - 1], ordre[i]);
}

// Draws the cells once and keeps their outlines in FPolygons, in bitmap coordinates. Those
// outlines later serve to find the clicked cell and to mark the current one.
void TOvPickColorDialog::ConstruirePalette() {
  FPalette = QImage(kLargeurPalette, kHauteurPalette, QImage::Format_RGB32);
  FPalette.fill(CouleurQt(clBtnFace));
  FPolygons.clear();
  TCanvas canvas(&FPalette);
  size_t suivante = 0;
  for (int32_t r = 0; r < 9; ++r) {
    // 52, 39, 26, 13, 0, 13, 26, 39, 52: half a cell per row from the middle.
    const int32_t decalage = 26 * std::abs(4 - r) / 2;
    // The top row is shifted by 52, so it has 9 - 4 = 5 cells; the middle row has 9. The nine rows
    // add up to 61, the size of the colour table.
    const int32_t cellules = 9 - decalage / 13;
    const int32_t g = 21 * r;
    for (int32_t c = 0; c < cellules; ++c) {
      const int32_t x = decalage + 26 * c;
      TPolygon cellule;
      // A cell is a hexagon 26 wide and 28 high with flattened tips. Rows are 21 apart, so the 7
      // pixels of slope at the bottom of one row fit between the tips of the next.
      cellule.FPoints = {{x, g + 7},       {x + 12, g},      {x + 13, g},      {x + 25, g + 7},
                         {x + 25, g + 20}, {x + 13, g + 27}, {x + 12, g + 27}, {x, g + 20}};
      cellule.FColor = CouleurPalette(kCouleursPalette.at(suivante++));
      canvas.SetPenColor(CouleurQt(cellule.FColor));
      canvas.SetBrushColor(CouleurQt(cellule.FColor));
      canvas.Polygon(cellule.FPoints.data(), static_cast<int32_t>(cellule.FPoints.size()));
      FPolygons.push_back(std::move(cellule));
    }
  }
}

// Sets the dialog's result and marks every slot of that colour; white therefore marks all the
// white slots. FHLS and the fields are left to the caller.
void TOvPickColorDialog::SetNouvelleCouleur(TColor couleur) {
  FLblNewClr->SetColor(couleur);
  FLblNewClr->SetCouleurPolice(CouleurTexteContrastee(couleur));
  for (TOvCaseCouleur* slot : FSlots) slot->SetMarquee(slot->Color() == couleur);
}

TColor TOvPickColorDialog::GetCouleur() const { return FLblNewClr->Color(); }

// Copies FHLS to the fields chosen by the bits: 1 for hue, saturation and luminance, 2 for red,
// green and blue, 3 for both. No event is raised, so no handler recalculates FHLS from values
// already rounded.
void TOvPickColorDialog::MettreAJourChamps(int32_t drapeaux) {
  if (drapeaux & 1) {
    FEdH->SetValueSansEvenement(FHLS.Teinte);
    FEdS->SetValueSansEvenement(FHLS.Saturation);
    FEdL->SetValueSansEvenement(FHLS.Luminance);
  }
  if (drapeaux & 2) EcrireRGB(HLStoRGB(FHLS), false);
}

// With events, each component written can run EdRGBChange on a mixture of old and new components;
// the colour is complete only after the last one.
void TOvPickColorDialog::EcrireRGB(TColor couleur, bool avecEvenement) {
  const uint32_t rgb = TUtilitairesCouleur::GetRGB(couleur);
  const double composantes[] = {static_cast<double>((rgb >> 16) & 0xFF), static_cast<double>((rgb >> 8) & 0xFF),
                                static_cast<double>(rgb & 0xFF)};
  TOvNumericEdit* champs[] = {FEdR, FEdG, FEdB};
  for (size_t i = 0; i < 3; ++i) {
    if (avecEvenement)
      champs[i]->SetValue(composantes[i]);
    else
      champs[i]->SetValueSansEvenement(composantes[i]);
  }
}

TColor TOvPickColorDialog::CouleurDesChampsRGB() const {
  return TUtilitairesCouleur::SetRGB(static_cast<uint8_t>(FEdR->GetValue()), static_cast<uint8_t>(FEdG->GetValue()),
                                     static_cast<uint8_t>(FEdB->GetValue()));
}

// Shows every luminance for the present hue and saturation, brightest at the top, so it must be
// redrawn whenever either changes.
void TOvPickColorDialog::DessinerDegrade() {
  {
    // The block ends this painter before the canvas opens on the same image, as an image accepts
    // one active painter at a time.
    QPainter peintre(&FDegradeL);
    for (int32_t i = 0; i < kHauteurDegrade; ++i) {
      const TypeCouleurHLS hls{FHLS.Teinte, static_cast<uint16_t>(240 - i), FHLS.Saturation};
      peintre.setPen(CouleurQt(HLStoRGB(hls)));
      peintre.drawLine(0, i, kLargeurDegrade - 1, i);
    }
  }
  TCanvas canvas(&FDegradeL);
  // A clear brush keeps the frame from filling over the gradient.
  canvas.SetBrushStyle(bsClear);
  canvas.SetPenColor(CouleurQt(CouleursNeutres[5]));
  canvas.Rectangle(QRect(0, 0, kLargeurDegrade, kHauteurDegrade));
}

// Works on copies, so FMireHSL and FPalette stay unmarked and no earlier mark has to be erased.
void TOvPickColorDialog::DessinerMarques() {
  // The cross on the map, open at its centre.
  QImage mire = FMireHSL;
  {
    const int32_t x = FHLS.Teinte;
    const int32_t y = 240 - FHLS.Saturation;
    const int32_t a = E(7), b = E(3), c = E(1), d = E(2);
    TCanvas canvas(&mire);
    canvas.SetPenColor(Qt::black);
    canvas.SetBrushColor(Qt::white);
    const auto rectangle = [&](int32_t g, int32_t h, int32_t dr, int32_t ba) {
      canvas.Rectangle(QRect(QPoint(g, h), QSize(dr - g, ba - h)));
    };
    // Four arms leave the middle visible. Unscaled, the left arm runs from x - 10 to x - 3 and
    // from y - 1 to y + 2.
    rectangle(x - a - b, y - c, x - b, y + d);
    rectangle(x + b, y - c, x + a + b, y + d);
    rectangle(x - c, y - a - b, x + d, y - b);
    rectangle(x - c, y + b, x + d, y + a + b);
  }
  FImgMireHSL->SetPicture(mire);

  // The palette cell of the fields' colour, outlined.
  QImage palette = FPalette;
  const TColor couleur = CouleurDesChampsRGB();
  // Stays at -1 when the colour of the fields belongs to no cell.
  FCelluleMarquee = -1;
  for (size_t i = 0; i < FPolygons.size(); ++i)
    if (FPolygons[i].FColor == couleur) {
      FCelluleMarquee = static_cast<int32_t>(i);
      TCanvas canvas(&palette);
      canvas.SetBrushStyle(bsClear);
      canvas.SetPenWidth(2);
      // The outline is white, except on the white cell, where it would not show.
      canvas.SetPenColor(couleur == clWhite ? Qt::black : Qt::white);
      canvas.Polygon(FPolygons[i].FPoints.data(), static_cast<int32_t>(FPolygons[i].FPoints.size()));
      break;
    }
  FImgPolygon->SetPicture(palette);
}

// Call it after FHLS and the RGB fields are up to date: the strip and the cross read FHLS, the
// palette mark reads the fields. The two pictures repaint through SetPicture; the panels need
// their own update.
void TOvPickColorDialog::RafraichirAffichage() {
  DessinerDegrade();
  DessinerMarques();
  FPanelDegradeL->update();
  FPanelArrow->update();
}

void TOvPickColorDialog::PanelDegradeLPaint() {
  QPainter peintre(FPanelDegradeL);
  peintre.drawImage(FPanelDegradeL->rect(), FDegradeL);
}

int32_t TOvPickColorDialog::PositionFleche() const {
  const int32_t s = E(11);
  // Luminance 240 puts the arrow at the top. No offset is added: the arrow's panel starts 6 units
  // above the strip, about half of the 11 used as the arrow's size.
  const int32_t y = (240 - FHLS.Luminance) * FPanelDegradeL->height() / kHauteurDegrade;
  // Keeps the arrow inside its panel: unscaled, 252 - 11 - 2 allows positions from 0 to 239.
  return std::clamp(y, 0, std::max(0, FPanelArrow->height() - s - 2));
}

void TOvPickColorDialog::PanelArrowPaint() {
  QPainter peintre(FPanelArrow);
  DrawArrow(peintre, 0, PositionFleche(), E(11), kFlecheGauche, clBlack, clBlack);
}

// Starts the dialog on a colour, shown as both the old and the new one.
void TOvPickColorDialog::SetCouleur(TColor couleur) {
  const TColor c = ColorToRGB(couleur);
  FLblOldClr->SetColor(c);
  FLblOldClr->SetCouleurPolice(CouleurTexteContrastee(c));
  SetNouvelleCouleur(c);
  FHLS = RGBtoHLS(c);
  // The palette mark needs an exact match with the RGB fields, and a passage through whole-number
  // HLS values can alter a component. A palette colour is therefore written straight to the
  // fields; another one is written from FHLS.
  const bool dansPalette =
      std::any_of(FPolygons.begin(), FPolygons.end(), [c](const TPolygon& p) { return p.FColor == c; });
  if (dansPalette) {
    // Each write runs EdRGBChange, so the fields end on the exact colour.
    EcrireRGB(c, true);
    MettreAJourChamps(1);
  } else {
    MettreAJourChamps(3);
  }
  RafraichirAffichage();
}

// The three values go into FHLS in the order hue, luminance, saturation, which is not the order of
// the fields on screen. Only the RGB fields are rewritten, so the user's entry is not disturbed.
void TOvPickColorDialog::EdHSLChange() {
  FHLS = {static_cast<uint16_t>(FEdH->GetValue()), static_cast<uint16_t>(FEdL->GetValue()),
          static_cast<uint16_t>(FEdS->GetValue())};
  SetNouvelleCouleur(HLStoRGB(FHLS));
  MettreAJourChamps(2);
  RafraichirAffichage();
}

// The reverse of EdHSLChange: the RGB fields give the colour, and only the HSL fields are
// rewritten.
void TOvPickColorDialog::EdRGBChange() {
  const TColor couleur = CouleurDesChampsRGB();
  SetNouvelleCouleur(couleur);
  FHLS = RGBtoHLS(couleur);
  MettreAJourChamps(1);
  RafraichirAffichage();
}

void TOvPickColorDialog::ChoisirDansImage(TOvImageEtiree* image, int32_t x, int32_t y) {
  // The unmarked bitmap is used, so the cross can never be picked as a colour.
  const QImage& bitmap = image == FImgPolygon ? FPalette : FMireHSL;
  // At least 1, because the sizes are divisors below.
  const int32_t largeur = std::max(1, image->width());
  const int32_t hauteur = std::max(1, image->height());
  int32_t xb = std::clamp(x, 0, largeur - 1);
  int32_t yb = std::clamp(y, 0, hauteur - 1);
  // Goes from widget to bitmap pixels: on a 240-pixel bitmap shown 360 wide, x = 180 becomes 120.
  xb = bitmap.width() * xb / largeur;
  yb = bitmap.height() * yb / hauteur;
  if (image == FImgPolygon) {
    const auto cellule = std::find_if(FPolygons.begin(), FPolygons.end(), [&](const TPolygon& p) {
      return PointDansPolygone(xb, yb, std::span<const QPoint>(p.FPoints));
    });
    // A point between or outside the cells changes nothing.
    if (cellule == FPolygons.end()) return;
    const TColor c = cellule->FColor;
    SetNouvelleCouleur(c);
    FHLS = RGBtoHLS(c);
    // The cell's exact components are written rather than those derived from FHLS, so that
    // DessinerMarques finds the cell again.
    EcrireRGB(c, false);
    MettreAJourChamps(1);
  } else {
    SetNouvelleCouleur(TUtilitairesCouleur::SetRGB(FMireHSL.pixel(xb, yb)));
    // Past an edge, the edge's own value.
    if (y >= hauteur) yb = 240;
    if (y < 0) yb = 0;
    if (x >= largeur) xb = 240;
    if (x < 0) xb = 0;
    FHLS.Teinte = static_cast<uint16_t>(xb);
    FHLS.Saturation = static_cast<uint16_t>(240 - yb);
    MettreAJourChamps(3);
  }
  RafraichirAffichage();
}

// Turns a height in the arrow's panel into a luminance, the opposite way from PositionFleche: y =
// 0 gives 240. A drag may leave the panel, hence the limit on y, and the second limit keeps the
// result within 0 to 240.
void TOvPickColorDialog::ChoisirLuminance(int32_t y) {
  const int32_t yb = std::clamp(y, 0, std::max(0, FPanelArrow->height() - E(11) - 1));
  const int32_t luminance = 240 - kHauteurDegrade * yb / std::max(1, FPanelDegradeL->height());
  FHLS.Luminance = static_cast<uint16_t>(std::clamp(luminance, 0, 240));
  SetNouvelleCouleur(HLStoRGB(FHLS));
  MettreAJourChamps(3);
  FPanelArrow->update();
  RafraichirAffichage();
}

// Acts only over the strip or the arrow, in dialog coordinates, and moves by one unit whatever the
// size of the delta. SetValue raises the change event, so EdHSLChange updates the rest.
bool TOvPickColorDialog::FormMouseWheel(const QPoint& client, int32_t delta) {
  if (!FPanelDegradeL->geometry().contains(client) && !FPanelArrow->geometry().contains(client)) return false;
  FEdL->SetValue(FEdL->GetValue() + (delta < 0 ? -1 : 1));
  return true;
}

void TOvPickColorDialog::PnlClrClick(int32_t indice) {
  const TColor couleur = PnlClr(indice)->Color();
  // White marks a free slot, which holds no colour to choose.
  if (couleur == clWhite) return;
  SetNouvelleCouleur(couleur);
  FHLS = RGBtoHLS(couleur);
  MettreAJourChamps(3);
  RafraichirAffichage();
}

// Goes through the OK button, so a double click closes the dialog exactly as that button does.
void TOvPickColorDialog::PnlClr1DblClick() { FBtnOK->click(); }

// Stops at a slot that already has the colour, else takes the first white one. Filled slots come
// first, so a duplicate is met before a free slot. The registry is written later, by Execute, and
// only after OK.
void TOvPickColorDialog::BtnAddPersoClick() {
  const TColor nouvelle = GetCouleur();
  for (TOvCaseCouleur* slot : FSlots) {
    if (slot->Color() == nouvelle) return;
    if (slot->Color() == clWhite) {
      slot->SetColor(nouvelle);
      return;
    }
  }
  // With every slot taken, the last one is replaced.
  FSlots.back()->SetColor(nouvelle);
}

void TOvPickColorDialog::BtnOpenPersoClick() {
  // The dialog widens once and is not folded back, so the button has no further use.
  FBtnOpenPerso->setEnabled(false);
  resize(FPanelArrow->geometry().right() + 1, height());
}

void TOvPickColorDialog::wheelEvent(QWheelEvent* evenement) {
  const QPoint client = mapFromGlobal(evenement->globalPosition().toPoint());
  // A wheel turn outside the strip and the arrow is ignored, which lets Qt offer it to the parent.
  if (FormMouseWheel(client, evenement->angleDelta().y()))
    evenement->accept();
  else
    evenement->ignore();
}

bool TOvPickColorDialog::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == FPanelArrow) {
    // The press is kept, so that the moves and the release come to the panel.
    if (evenement->type() == QEvent::MouseButtonPress) return true;
    if (evenement->type() == QEvent::MouseMove) {
      auto* souris = static_cast<QMouseEvent*>(evenement);
      // Only a drag with the left button moves the arrow.
      if (souris->buttons() & Qt::LeftButton) ChoisirLuminance(souris->position().toPoint().y());
    } else if (evenement->type() == QEvent::MouseButtonRelease) {
      ChoisirLuminance(static_cast<QMouseEvent*>(evenement)->position().toPoint().y());
    }
  }
  return TOvSkinForm::eventFilter(objet, evenement);
}

// --- TOvColorDialog ---

TOvColorDialog::TOvColorDialog() : FCustomColors(CouleursPersonnaliseesMemorisees()) {}

// Returns true when the user confirms. On cancel, FColor, FCustomColors and the registry are left
// as they were.
bool TOvColorDialog::Execute(uintptr_t /*fenetreParente*/) {
  TOvPickColorDialog fiche(FicheParentePourDialogue());
  fiche.SetCouleur(FColor);
  fiche.SetPosition(poMainFormCenter);
  // The opening has to precede the next test, as click() does nothing on a disabled button. With
  // both options set, the dialog opens wide and the button stays disabled.
  if (FOptions & cdFullOpen) fiche.BtnOpenPerso()->click();
  if (FOptions & cdPreventFullOpen) fiche.BtnOpenPerso()->setEnabled(false);
  fiche.BtnHelp()->setVisible((FOptions & cdShowHelp) != 0);

  const TCouleursPersonnalisees cases = LireCouleursPersonnalisees(FCustomColors);
  for (int32_t i = 0; i < kNombreCouleursPersonnalisees; ++i) {
    const TColor couleur = cases.at(static_cast<size_t>(i));
    if (couleur == clWhite) break;  // the filled slots come first
    fiche.PnlClr(i + 1)->SetColor(couleur);
    // SetCouleur ran before the slots received their colours, so the marking is set here.
    fiche.PnlClr(i + 1)->SetMarquee(couleur == FColor);
  }

  const bool ok = fiche.ExecuterModal() == kResultatOk;
  if (ok) {
    FColor = fiche.GetCouleur();
    TCouleursPersonnalisees sortie;
    for (int32_t i = 0; i < kNombreCouleursPersonnalisees; ++i)
      sortie.at(static_cast<size_t>(i)) = fiche.PnlClr(i + 1)->Color();
    // White slots are written too; they are dropped again when the list is next read.
    FCustomColors = EcrireCouleursPersonnalisees(sortie);
    MemoriserCouleursPersonnalisees(FCustomColors);
  }
  return ok;
}

}  // namespace orvane
