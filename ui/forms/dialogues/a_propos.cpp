/*
 * Fills the box and lays it out in two stages that share FLargeurMin, the width needed so far.
 * Preparer stores the identity, then loads the pictures, texts and contact rows, which can only
 * widen FLargeurMin. The first ApresAffichage then runs Disposer, once, to measure the filled
 * widgets and fix the box's size, so Preparer has to come before the first show. The arithmetic of
 * both stages sits in two functions that turn a struct of measures into a struct of positions
 * without touching a widget. Clicks on the mail and web rows turn the label's text into an
 * address, or into nothing, before OuvrirAdresse is called.
 */
#include "ui/forms/dialogues/a_propos.h"

#include "application/messages/assistance_a_propos.h"
#include "foundation/services_application/information_application.h"
#include "foundation/systeme/processus.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/panneau_skin.h"

#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace orvane {

namespace {

// The rows' form names, top to bottom.
constexpr const char16_t* kNomsLibelles[kLignesContactAPropos] = {u"LabelTelephone", u"LabelFax", u"LabelMail",
                                                                  u"LabelSiteWeb", u"LabelSiteWebML"};
constexpr const char16_t* kNomsValeurs[kLignesContactAPropos] = {u"LabelNoTelephone", u"LabelNoFax", u"LabelEMail",
                                                                 u"LabelWeb", u"LabelWebML"};
// Row indexes shared by the two name tables, FLibelles, FValeurs and the text arrays in
// RemplirContact; a new row has to take the same place in all of them.
enum : size_t { kTelephone, kFax, kMail, kSiteWeb, kSiteWebML };

// Plain text keeps Qt from reading markup in texts that come from the contact record. The parent
// widget owns the label.
TOvLabel* Etiquette(QWidget* parent, const QString& nom) {
  auto* etiquette = new TOvLabel(parent);
  etiquette->setObjectName(nom);
  etiquette->setTextFormat(Qt::PlainText);
  return etiquette;
}

// Call this before measuring: Largeur and adjustSize use the widget's current font, and bold text
// is usually wider.
void Gras(QWidget* w) {
  QFont police = w->font();
  police.setBold(true);
  w->setFont(police);
}

// An empty label counts as 0, without the 2 extra pixels, so it adds nothing to its column; a text
// 80 pixels wide gives 82.
int32_t Largeur(const QLabel* etiquette) {
  return etiquette->text().isEmpty() ? 0 : etiquette->fontMetrics().horizontalAdvance(etiquette->text()) + 2;
}

// True for an empty string too, so the caller tests for emptiness itself.
bool SansBlancs(const QString& texte) {
  return std::none_of(texte.begin(), texte.end(),
                      [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; });
}

}  // namespace

QString AdresseWebAPropos(const QString& adresse) {
  static const QRegularExpression http(u"http://www\\."_qs, QRegularExpression::CaseInsensitiveOption);
  QString resultat = adresse;
  return resultat.replace(http, u"www."_qs);
}

QString AdresseWebAOuvrir(const QString& texte) {
  QString adresse = texte.trimmed();
  if (adresse.startsWith(u"www."_qs, Qt::CaseInsensitive)) adresse.prepend(u"http://"_qs);
  if (adresse.isEmpty() || !SansBlancs(adresse)) return QString();
  const QUrl url(adresse, QUrl::StrictMode);
  const QString schema = url.scheme().toLower();
  if (!url.isValid() || (schema != u"http"_qs && schema != u"https"_qs) || url.host().isEmpty()) return QString();
  return url.toString(QUrl::FullyEncoded);
}

// The pattern wants exactly one @ with at least one character on each side. Excluding ? and &
// matters because they introduce extra mailto fields such as a subject.
QString AdresseMailAOuvrir(const QString& texte) {
  static const QRegularExpression adresse(uR"(^[^@\s:/\\?#&<>"]+@[^@\s:/\\?#&<>"]+$)"_qs);
  const QString mail = texte.trimmed();
  if (!adresse.match(mail).hasMatch()) return QString();
  return u"mailto:"_qs + mail;
}

TypeContactAPropos CalculerContactAPropos(const TypeMesuresContactAPropos& m) {
  TypeContactAPropos c;
  // Each empty address line takes its height off every row below it.
  const int32_t decalage1 = m.AdressesVides[0] ? m.HauteursAdresses[0] : 0;
  // With two lines of 18, an empty first line lifts the second line and the rows by 18. An empty
  // second line lifts only the rows, and two empty lines lift the rows by 36.
  const int32_t decalage = decalage1 + (m.AdressesVides[1] ? m.HauteursAdresses[1] : 0);
  c.HautAdresse2 = m.HautAdresse2 - decalage1;
  // One width for all the labels makes the values start at the same x in every row.
  c.LargeurLibelles = *std::max_element(m.LargeursLibelles.begin(), m.LargeursLibelles.end());
  c.LargeurValeurs = *std::max_element(m.LargeursValeurs.begin(), m.LargeursValeurs.end());
  for (size_t i = 0; i < static_cast<size_t>(kLignesContactAPropos); ++i) {
    c.Libelles[i] = QPoint(0, m.Hauts[i] - decalage);
    c.Valeurs[i] = QPoint(c.LargeurLibelles + m.Ecart, c.Libelles[i].y());
  }
  // With a gap of 5, margins of 20 and 16, labels of 60 and values of 300, the block needs 300 +
  // 60 + 10 + 20 + 16 = 406, which replaces a minimum of 391. Values of 250 need 356, so 391
  // stays.
  c.LargeurMin = std::max(m.LargeurMin,
                          c.LargeurValeurs + c.LargeurLibelles + 2 * m.Ecart + m.MargesInformations + m.MargesPropos);
  return c;
}

TypeDispositionAPropos CalculerDispositionAPropos(const TypeMesuresAPropos& m) {
  TypeDispositionAPropos d;
  const int32_t w = m.LargeurMin;
  d.LargeurClient = w + 2 * m.M10;
  // The flag stands at the top right corner of the centred picture.
  int32_t droite = m.Bandeau.left() + m.Bandeau.width();
  // A picture narrower than the banner label leaves free space on both sides, and the right half,
  // rounded up, is taken off. For a label of 411 and a picture of 391 the edge is 411 - 10 = 401,
  // so a flag 16 wide goes to x = 383. Without a picture the label's own edge is used.
  if (m.LargeurImageBandeau > 0 && m.LargeurImageBandeau < m.Bandeau.width())
    droite -= (m.Bandeau.width() - m.LargeurImageBandeau + 1) / 2;
  d.Drapeau = QPoint(droite - m.Drapeau.width() - 2, m.Bandeau.top() + 2);
  d.CopyRight = QRect(m.M10 - 3, m.Bandeau.top() + m.Bandeau.height(), w, m.HauteurCopyRight);
  d.HauteurInformations = m.HauteurInfos;
  d.Propos = QRect(m.M10, d.CopyRight.top() + d.CopyRight.height() + m.M5, w,
                   m.HauteurInfos + m.MargeHautInformations + m.MargeBasInformations);
  d.Fermer = QRect(0, d.Propos.top() + d.Propos.height() + m.M5, d.LargeurClient, m.HauteurFermer);
  // This x is relative to the close panel, which starts at 0 and spans the client width, so the
  // button ends M10 before the box's right edge.
  d.GaucheBouton = d.LargeurClient - m.M10 - m.LargeurBouton;
  d.HauteurClient = d.Fermer.top() + d.Fermer.height() + m.M5;
  return d;
}

// Fields are initialised in the order the class declares them, so a panel has to stay declared
// before the widgets that take it as parent.
TFicheAProposDe::TFicheAProposDe()
    : TOvSkinForm(nullptr, 1),
      FImage1(new QLabel(this)),
      FImageFlagPays(new QLabel(this)),
      FPanelCopyRight(new TOvSkinPanel(this)),
      FImageIconeProduit(new QLabel(FPanelCopyRight)),
      FLabelNomApplication(Etiquette(FPanelCopyRight, u"LabelNomApplication"_qs)),
      FCopyright(Etiquette(FPanelCopyRight, u"Copyright"_qs)),
      FPanelPropos(new TOvSkinPanel(this)),
      FPanelInformationsOrvane(new TOvSkinPanel(FPanelPropos)),
      FPanelInfosOrvane(new QWidget(FPanelInformationsOrvane)),
      FCommentaires(Etiquette(FPanelInfosOrvane, u"Commentaires"_qs)),
      FSociete(Etiquette(FPanelInfosOrvane, u"Societe"_qs)),
      FPanelFermer(new TOvSkinPanel(this)),
      FBtnFermer(new TOvButton(FPanelFermer)),
      FLargeurMin(MettreAEchelle(391)) {
  setWindowTitle(SCaptionAPropos.Charger());
  setMinimumSize(100, 100);
  SetResizeable(true);
  FImage1->setObjectName(u"Image1"_qs);
  FImage1->setAlignment(Qt::AlignCenter);
  FImageFlagPays->setObjectName(u"ImageFlagPays"_qs);
  FImageFlagPays->hide();
  // The flag is a sibling of the banner and overlaps it, so it must be higher in the stacking
  // order; Disposer raises it again after moving it.
  FImageFlagPays->raise();
  FPanelCopyRight->setObjectName(u"PanelCopyRight"_qs);
  FPanelCopyRight->OnPostResize = [this](QObject*) { PanelCopyRightPostResize(); };
  FImageIconeProduit->setObjectName(u"ImageIconeProduit"_qs);
  FPanelPropos->setObjectName(u"PanelPropos"_qs);
  FPanelInformationsOrvane->setObjectName(u"PanelInformationsOrvane"_qs);
  FPanelInfosOrvane->setObjectName(u"PanelInfosOrvane"_qs);
  FCommentaires->setWordWrap(true);
  for (size_t i = 0; i < 2; ++i) FAdresses[i] = Etiquette(FPanelInfosOrvane, u"LabelAdresse%1"_qs.arg(i + 1));
  for (size_t i = 0; i < static_cast<size_t>(kLignesContactAPropos); ++i) {
    FLibelles[i] = Etiquette(FPanelInfosOrvane, QString::fromUtf16(kNomsLibelles[i]));
    FLibelles[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FValeurs[i] = Etiquette(FPanelInfosOrvane, QString::fromUtf16(kNomsValeurs[i]));
  }
  // The handlers read their label when clicked, so they can be set here, before RemplirContact
  // gives the rows their text.
  FValeurs[kMail]->SurClic = [this] { LabelMailClick(); };
  FValeurs[kSiteWeb]->SurClic = [this] { LabelWebClick(); };
  FValeurs[kSiteWebML]->SurClic = [this] { LabelWebMLClick(); };
  for (size_t i : {kMail, kSiteWeb, kSiteWebML}) FValeurs[i]->setCursor(Qt::PointingHandCursor);
  FPanelFermer->setObjectName(u"PanelFermer"_qs);
  FBtnFermer->setObjectName(u"BtnFermer"_qs);
  FBtnFermer->SetCancel(true);
  FBtnFermer->SetModalResult(kResultatAnnuler);
  FBtnFermer->setText(SBoutonFermerAPropos.Charger());
  FBtnFermer->adjustSize();
  // The button needs its final height first; Disposer later centres it in the extra 8 scaled
  // pixels.
  FPanelFermer->resize(FPanelFermer->width(), FBtnFermer->height() + MettreAEchelle(8));
  connect(FBtnFermer, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  OuvrirAdresse = [](const QString& adresse) {
    LancerProcessus(adresse, {}, QString(), u"open"_qs, false, kAffichageNormal, true);
  };
}

// Asks the virtual QueryInterface, so a derived box can supply the picture names; on null the
// callers hide the pictures. The cast from void* is valid only because the derived class stores an
// IAProposDe pointer there. That path takes no reference, hence the raw pointer with nothing to
// release.
IAProposDe* TFicheAProposDe::AProposDe() {
  void* p = nullptr;
  if (QueryInterface(IAProposDe::IID, &p) != S_OK || !p) return nullptr;
  return static_cast<IAProposDe*>(p);
}

// The three integers are not read. FIdentite is set first because each loader tests it.
void TFicheAProposDe::Preparer(IInformationApplication* identite, int32_t /*valeur1*/, int32_t /*valeur2*/,
                               int32_t /*valeur3*/) {
  FIdentite = IPtr<IInformationApplication>(identite);
  InitialiserTextes();
}

void TFicheAProposDe::InitialiserTextes() {
  setWindowTitle(SCaptionAPropos.Charger());
  FBtnFermer->setText(SBoutonFermerAPropos.Charger());
  ChargerBandeau();
  ChargerDrapeau();
  ChargerIdentite();
  RemplirContact();
}

void TFicheAProposDe::ChargerBandeau() {
  IAProposDe* apropos = AProposDe();
  if (!apropos || !FIdentite) {
    FImage1->hide();
    return;
  }
  FNomBanniere = apropos->NomRessourceBandeau(FIdentite.get(), PaysDistributionEtranger(FIdentite->Pays()));
  const QImage image = RessourceImageExiste(FNomBanniere) ? ChargerJPEGRessource(FNomBanniere).Image() : QImage();
  if (image.isNull()) {
    FImage1->hide();
    return;
  }
  // The height is scaled and the width follows in proportion. That width is kept in
  // FLargeurImageBandeau because the label may be wider than its picture, and the flag is placed
  // by the picture's edge.
  const int32_t hauteur = MettreAEchelle(image.height());
  const QPixmap image1 = QPixmap::fromImage(image.scaledToHeight(hauteur, Qt::SmoothTransformation));
  FLargeurImageBandeau = image1.width();
  FImage1->setPixmap(image1);
  FImage1->resize(std::max(FImage1->width(), FLargeurImageBandeau), hauteur);
  FImage1->show();
}

void TFicheAProposDe::ChargerDrapeau() {
  // Hidden first, so each early return below leaves the box without a flag.
  FImageFlagPays->hide();
  if (!FIdentite || !PaysDistributionEtranger(FIdentite->Pays())) return;
  const QString nom = PaysDistributionEnDrapeau(FIdentite->Pays());
  if (!RessourceImageExiste(nom)) return;
  const QImage drapeau = ChargerPNGRessource(nom).Image();
  if (drapeau.isNull()) return;
  FImageFlagPays->setPixmap(QPixmap::fromImage(drapeau));
  FImageFlagPays->resize(drapeau.size());
  FImageFlagPays->setVisible(true);
}

void TFicheAProposDe::ChargerIdentite() {
  IAProposDe* apropos = AProposDe();
  if (!apropos || !FIdentite) {
    FImageIconeProduit->hide();
    return;
  }
  FNomIcone = apropos->NomRessourceIcone(FIdentite.get());
  const QImage icone = RessourceImageExiste(FNomIcone) ? ChargerPNGRessource(FNomIcone).Image() : QImage();
  FImageIconeProduit->setVisible(!icone.isNull());
  if (!icone.isNull()) {
    FImageIconeProduit->setPixmap(QPixmap::fromImage(icone));
    FImageIconeProduit->resize(icone.size());
  }
  Gras(FLabelNomApplication);
  // The full title already ends with the version's label.
  FLabelNomApplication->setText(FIdentite->TitreComplet());
  FLabelNomApplication->adjustSize();
  // On a single line, adjustSize gives the text's full width, which the centring relies on.
  FCopyright->setWordWrap(false);
  FCopyright->setText(u"\u00A9 "_qs + SCopyrightOrvane.Charger());
  FCopyright->adjustSize();
  // The name above the copyright line, the icon beside the name.
  const int32_t hauteurNom =
      std::max(FLabelNomApplication->height(), FImageIconeProduit->isHidden() ? 0 : FImageIconeProduit->height());
  FImageIconeProduit->move(FImageIconeProduit->x(), 0);
  FLabelNomApplication->move(FLabelNomApplication->x(), (hauteurNom - FLabelNomApplication->height()) / 2);
  FCopyright->move(FCopyright->x(), hauteurNom + 2);
  FPanelCopyRight->resize(FPanelCopyRight->width(), FCopyright->y() + FCopyright->height() + MettreAEchelle(4));
}

// Styles come first since the widths depend on the labels' fonts. The labels are then put at their
// design positions while m collects the measures, and CalculerContactAPropos closes the gaps left
// by empty address lines.
void TFicheAProposDe::RemplirContact() {
  const int32_t g = MettreAEchelle(5);
  Gras(FValeurs[kFax]);
  Gras(FValeurs[kTelephone]);
  Gras(FSociete);
  for (size_t i : {kSiteWebML, kSiteWeb, kMail}) FValeurs[i]->SetLblStyle(lHyperText);

  FCommentaires->setText(SPourToutesInformations.Charger());
  const int32_t hauteurLigne = FCommentaires->fontMetrics().height() + MettreAEchelle(3);
  FCommentaires->setGeometry(0, 0, Largeur(FCommentaires), hauteurLigne);
  // Done before the assistance is looked up, so the sentence's width counts even when the contact
  // block ends up hidden.
  FLargeurMin = std::max(FLargeurMin, FCommentaires->width());

  IPtr<IAssistanceAPropos> assistance;
  const bool avecContact = FIdentite && TryGetAssistanceAPropos(assistance) && assistance;
  FPanelPropos->setVisible(avecContact);
  if (!avecContact) return;
  const TypeInfosOrvane infos = assistance->GetInfosOrvane(FIdentite.get());
  FSociete->setText(infos.Nom);
  FAdresses[0]->setText(infos.Adresse1);
  FAdresses[1]->setText(infos.Adresse2);
  const QString libelles[kLignesContactAPropos] = {SLibelleTelephone.Charger(), SLibelleFax.Charger(),
                                                   SLibelleEMail.Charger(), SLibelleSiteWeb.Charger(), QString()};
  const QString valeurs[kLignesContactAPropos] = {infos.Telephone, infos.Fax, infos.AdresseMail(FIdentite->Produit()),
                                                  AdresseWebAPropos(infos.SiteWEB), SCreditsOpenSource.Charger()};

  // The design: the sentence, the company, the two address lines, then the rows.
  TypeMesuresContactAPropos m;
  m.Ecart = g;
  // With lines of 18 and a gap of 5, the company is at 23, the address lines at 41 and 59, and the
  // rows start at 82.
  int32_t haut = hauteurLigne + g;
  FSociete->setGeometry(0, haut, Largeur(FSociete), hauteurLigne);
  haut += hauteurLigne;
  for (size_t i = 0; i < 2; ++i) {
    FAdresses[i]->setGeometry(0, haut, Largeur(FAdresses[i]), hauteurLigne);
    m.HauteursAdresses[i] = hauteurLigne;
    // An address line made only of blanks counts as empty and is hidden.
    m.AdressesVides[i] = FAdresses[i]->text().trimmed().isEmpty();
    FAdresses[i]->setVisible(!m.AdressesVides[i]);
    haut += hauteurLigne;
  }
  m.HautAdresse2 = FAdresses[1]->y();
  haut += g;
  for (size_t i = 0; i < static_cast<size_t>(kLignesContactAPropos); ++i) {
    FLibelles[i]->setText(libelles[i]);
    FValeurs[i]->setText(valeurs[i]);
    m.LargeursLibelles[i] = Largeur(FLibelles[i]);
    m.LargeursValeurs[i] = Largeur(FValeurs[i]);
    m.Hauts[i] = haut;
    haut += hauteurLigne;
  }
  m.MargesInformations = 2 * MettreAEchelle(10);
  m.MargesPropos = 2 * MettreAEchelle(3) + MettreAEchelle(10);
  m.LargeurMin = FLargeurMin;
  const TypeContactAPropos c = CalculerContactAPropos(m);
  FAdresses[1]->move(0, c.HautAdresse2);
  for (size_t i = 0; i < static_cast<size_t>(kLignesContactAPropos); ++i) {
    FLibelles[i]->setGeometry(QRect(c.Libelles[i], QSize(c.LargeurLibelles, hauteurLigne)));
    // Each value label is only as wide as its own text, so the clickable area does not run on to
    // the column's full width.
    FValeurs[i]->setGeometry(QRect(c.Valeurs[i], QSize(m.LargeursValeurs[i], hauteurLigne)));
  }
  FLargeurMin = c.LargeurMin;
  FPanelInfosOrvane->resize(FLargeurMin, FLibelles[kSiteWebML]->y() + hauteurLigne);
}

// Compares with the label as displayed. The credits row has an empty label, so its value is not
// found under a title of its own.
QString TFicheAProposDe::ValeurContact(const QString& libelle) const {
  for (size_t i = 0; i < static_cast<size_t>(kLignesContactAPropos); ++i)
    if (FLibelles[i]->text() == libelle && !FValeurs[i]->text().isEmpty() && !FPanelPropos->isHidden())
      return FValeurs[i]->text();
  return QString();
}

TOvLabel* TFicheAProposDe::LabelContact(const QString& nom) const {
  return FPanelInfosOrvane->findChild<TOvLabel*>(nom, Qt::FindDirectChildrenOnly);
}

QString TFicheAProposDe::NomApplication() const { return FLabelNomApplication->text(); }

void TFicheAProposDe::showEvent(QShowEvent* evenement) {
  TOvSkinForm::showEvent(evenement);
  FBtnFermer->setFocus();
}

void TFicheAProposDe::ApresAffichage() {
  TOvSkinForm::ApresAffichage();
  if (!FDispose) Disposer();
}

// FDispose is set before any resizing, so an ApresAffichage arriving during the layout cannot
// start it again.
void TFicheAProposDe::Disposer() {
  FDispose = true;
  const int32_t m10 = MettreAEchelle(10);
  const int32_t m5 = MettreAEchelle(5);
  TypeMesuresAPropos m;
  m.LargeurMin = FLargeurMin;
  m.M10 = m10;
  m.M5 = m5;
  const int32_t largeurClient = FLargeurMin + 2 * m10;
  if (!FImage1->isHidden()) FImage1->setGeometry(0, 0, largeurClient, FImage1->height());
  m.Bandeau = FImage1->isHidden() ? QRect(0, 0, largeurClient, 0) : FImage1->geometry();
  m.LargeurImageBandeau = FImage1->isHidden() ? 0 : FLargeurImageBandeau;
  m.Drapeau = FImageFlagPays->size();
  m.HauteurCopyRight = FPanelCopyRight->height();
  m.HauteurInfos = FPanelPropos->isHidden() ? 0 : FPanelInfosOrvane->height();
  m.MargeHautInformations = FPanelPropos->isHidden() ? 0 : m10;
  m.MargeBasInformations = FPanelPropos->isHidden() ? 0 : m5;
  m.HauteurFermer = FPanelFermer->height();
  m.LargeurBouton = FBtnFermer->width();
  const TypeDispositionAPropos d = CalculerDispositionAPropos(m);
  SetResizeable(true);
  // The size limits are lifted first because they would clamp the resize; setFixedSize then pins
  // the final size.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  resize(d.LargeurClient, d.HauteurClient);
  FImageFlagPays->move(d.Drapeau);
  FImageFlagPays->raise();
  FPanelCopyRight->setGeometry(d.CopyRight);
  FPanelPropos->setGeometry(d.Propos);
  FPanelInformationsOrvane->setGeometry(m10, m10, std::max(0, d.Propos.width() - 2 * m10), d.HauteurInformations);
  FPanelFermer->setGeometry(d.Fermer);
  FBtnFermer->move(d.GaucheBouton, (d.Fermer.height() - FBtnFermer->height()) / 2);
  PanelCopyRightPostResize();
  setFixedSize(d.LargeurClient, d.HauteurClient);
  SetResizeable(false);
}

// Centres on the box and not on the panel, hence the panel's x is subtracted. In a box 411 wide
// with the panel at 7, a name 201 wide goes to 105 - 7 = 98. An icon 32 wide then goes to 98 - 32
// - 5 = 61, leaving the name itself centred.
void TFicheAProposDe::PanelCopyRightPostResize() {
  const int32_t m5 = MettreAEchelle(5);
  const int32_t largeurClient = width();
  FLabelNomApplication->move((largeurClient - FLabelNomApplication->width()) / 2 - FPanelCopyRight->x(),
                             FLabelNomApplication->y());
  FImageIconeProduit->move(FLabelNomApplication->x() - FImageIconeProduit->width() - m5, FImageIconeProduit->y());
  FCopyright->move((largeurClient - FCopyright->width()) / 2 - FPanelCopyRight->x(), FCopyright->y());
}

void TFicheAProposDe::LabelWebClick() {
  const QString adresse = AdresseWebAOuvrir(FValeurs[kSiteWeb]->text());
  if (!adresse.isEmpty() && OuvrirAdresse) OuvrirAdresse(adresse);
}

void TFicheAProposDe::LabelMailClick() {
  const QString adresse = AdresseMailAOuvrir(FValeurs[kMail]->text());
  if (!adresse.isEmpty() && OuvrirAdresse) OuvrirAdresse(adresse);
}

// This row opens no address: it asks the assistance, looked up again at each click, to show the
// legal notices.
void TFicheAProposDe::LabelWebMLClick() {
  IPtr<IAssistanceAPropos> assistance;
  if (!FIdentite || !TryGetAssistanceAPropos(assistance) || !assistance) return;
  assistance->AfficherMentionsLegales(kModeMentionsLegalesCetteVersion, FIdentite->TitreComplet());
}

int32_t TFicheAProposDeTremline::QueryInterface(const TGUID& iid, void** objet) {
  // The cast matters: with several bases the IAProposDe part may lie at another address than this,
  // and AProposDe reads the pointer back as exactly that type.
  if (iid == IAProposDe::IID) {
    *objet = static_cast<IAProposDe*>(this);
    return S_OK;
  }
  return TFicheAProposDe::QueryInterface(iid, objet);
}

QString TFicheAProposDeTremline::NomRessourceBandeau(IInformationApplication* /*identite*/, bool /*avecDrapeau*/) {
  return u"AProposBaseVelmo"_qs;
}

QString TFicheAProposDeTremline::NomRessourceIcone(IInformationApplication* /*identite*/) {
  return u"IconeLogoVelmo"_qs;
}

// The box lives on the stack for the length of the modal run, and Preparer comes first because the
// first show fixes the layout.
void AfficherAProposTremline(IInformationApplication* identite) {
  TFicheAProposDeTremline boite;
  boite.Preparer(identite, 0, 0, 3);
  boite.ExecuterModal();
}

}  // namespace orvane
