/*
 * Lists third-party credits in a window, each row holding a component name and its licence, both
 * clickable when they have a page. A selector becomes a bit mask over the fixed credit table,
 * Remplir creates a pair of labels for each chosen row, and Disposer measures the texts, has
 * CalculerDispositionMentionsLegales compute the rectangles, then sizes the window to fit. The row
 * index in the table is the shared key: it picks the mask bit and is stored on the labels so that
 * a click finds its credit again.
 */
#include "assistance/ecrans/mentions_legales.h"

#include "application/skin/couleur.h"
#include "foundation/base/format.h"
#include "foundation/systeme/processus.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/forms/fiches/panneau_skin.h"

#include <QVariant>

#include <algorithm>
#include <memory>

namespace orvane {

namespace {

// Name of the dynamic Qt property that ties a label to its row in the credit table.
constexpr char kProprieteTag[] = "Tag";
constexpr const char16_t* kMIT = u"https://opensource.org/licenses/MIT";
constexpr const char16_t* kBSD = u"https://opensource.org/licenses/BSD-3-Clause";
constexpr const char16_t* kApache = u"https://www.apache.org/licenses/LICENSE-2.0";
constexpr const char16_t* kLGPL3 = u"https://www.gnu.org/licenses/lgpl-3.0.html";

// Row 0 maps to bit 1, so bit 0 stays unused. Row 5, for example, gives 1 shifted by 6, that is
// 64.
constexpr uint64_t Bit(size_t ligne) { return uint64_t{1} << (ligne + 1); }
// The maker's components: bits 1 to 25.
constexpr uint64_t kMasqueTout = ((uint64_t{1} << kPremiereBibliothequeMentionsLegales) - 1) << 1;
// Rows 0 to 5.
constexpr uint64_t kMasqueConsole = ((uint64_t{1} << 6) - 1) << 1;
// ICU, the QR Code trademark and the libraries from
// kPremiereBibliothequeMentionsLegales on.
constexpr uint64_t kMasqueCetteVersion =
    Bit(kLigneIcuMentionsLegales) | Bit(kLigneMarqueQrCodeMentionsLegales) |
    ((((uint64_t{1} << (kNombreCreditsMentionsLegales - kPremiereBibliothequeMentionsLegales)) - 1))
     << (kPremiereBibliothequeMentionsLegales + 1));
// The last row uses the bit equal to the number of rows, so 62 rows would reach bit 62, still
// inside the 64-bit mask.
static_assert(kNombreCreditsMentionsLegales < 63, "the mask holds a bit per row");

// Places a text at the point: its rectangle, the extent grown around it.
QRect Placer(const QPoint& point, const QSize& texte, int32_t ecart, QSize& etendue) {
  const QRect r(point, texte);
  // The extent is measured from the window's origin, not from the point. A text of 100 by 16 at
  // (5, 8) with a gap of 4 makes it at least 109 by 28.
  etendue.setWidth(std::max(etendue.width(), r.left() + texte.width() + ecart));
  etendue.setHeight(std::max(etendue.height(), r.top() + texte.height() + ecart));
  return r;
}

// Measures the text on a single line in the label's own font, so the font must be set before this
// is called.
QSize TailleTexte(const TOvLabel* libelle, const QString& texte) {
  const QFontMetrics mesures = libelle->fontMetrics();
  return {mesures.horizontalAdvance(texte), mesures.height()};
}

void AppliquerCouleur(TOvLabel* libelle, const QFont& police, TColor couleur) {
  TPolice p;
  p.Police = police;
  p.Couleur = couleur;
  AppliquerPolice(libelle, p);
}

}  // namespace

// The table is built on the first call and shared by reference afterwards. The position of a row
// matters: the masks select rows by index, so inserting or moving one means checking
// kPremiereBibliothequeMentionsLegales, the kLigne constants and the six rows of kMasqueConsole.
const std::array<TypeLigneCredit, kNombreCreditsMentionsLegales>& CreditsMentionsLegales() {
  static const std::array<TypeLigneCredit, kNombreCreditsMentionsLegales> credits = {{
      {u"Chromium Embedded Framework", u"https://bitbucket.org/chromiumembedded/cef", u"(New BSD License)", kBSD},
      {u"TinyMCE", u"https://www.tiny.cloud/", u"(GNU Lesser General Public License, version 2.1)",
       u"https://www.gnu.org/licenses/old-licenses/lgpl-2.1.html"},
      {u"ICU", u"https://icu.unicode.org/", u"(Unicode license)", u"https://www.unicode.org/license.txt"},
      {u"jQuery", u"https://jquery.com/", u"(MIT license)", kMIT},
      {u"jQuery MouseWheel", u"https://github.com/jquery/jquery-mousewheel", u"(MIT license)", kMIT},
      {u"jQuery UI", u"https://jqueryui.com/", u"(MIT license)", kMIT},
      {u"jQuery QR Code", u"https://github.com/jeromeetienne/jquery-qrcode", u"(MIT license)", kMIT},
      {u"QR Code Generator", u"https://github.com/kazuhikoarase/qrcode-generator", u"(MIT license)", kMIT},
      {u"QR Code is registered trademark of", u"", u"DENSO WAVE INCORPORATED.", u"https://www.denso-wave.com/en/"},
      {u"jQuery File Upload", u"https://github.com/blueimp/jQuery-File-Upload", u"(MIT license)", kMIT},
      {u"jQuery UI Touch Punch", u"https://github.com/furf/jquery-ui-touch-punch", u"(MIT license)", kMIT},
      {u"Forge-JS", u"https://github.com/digitalbazaar/forge", u"(New BSD License)", kBSD},
      {u"Pako", u"https://github.com/nodeca/pako", u"(MIT license)", kMIT},
      {u"Materialize CSS", u"https://materializecss.com/", u"(MIT license)", kMIT},
      {u"Montserrat Font Project", u"https://github.com/JulietaUla/Montserrat", u"(SIL Openfontlicense1.1)",
       u"https://openfontlicense.org/"},
      {u"Es6-promise", u"https://github.com/stefanpenner/es6-promise", u"(MIT license)", kMIT},
      {u"Katex", u"https://katex.org/", u"(MIT license)", kMIT},
      {u"MathQuill", u"https://github.com/mathquill/mathquill", u"(Mozilla Public License v 2.0)",
       u"https://www.mozilla.org/MPL/2.0/"},
      {u"Html2canvas", u"https://html2canvas.hertzen.com/", u"(MIT license)", kMIT},
      {u"UPNG", u"https://github.com/photopea/UPNG.js", u"(MIT license)", kMIT},
      {u"UZIP", u"https://github.com/photopea/UZIP.js", u"(MIT license)", kMIT},
      {u"jsPDF", u"https://github.com/parallax/jsPDF", u"(MIT license)", kMIT},
      {u"videojs", u"https://videojs.com/", u"(Apache License, Version 2.0)", kApache},
      {u"videojs-record", u"https://github.com/collab-project/videojs-record", u"(MIT Licence)", kMIT},
      {u"sheetjs", u"https://sheetjs.com/", u"(Apache License, Version 2.0)", kApache},
      {u"Qt 6 (Core, Gui, Widgets, Svg, Print Support)", u"https://www.qt.io/",
       u"(GNU Lesser General Public License, version 3)", kLGPL3},
      {u"OpenSSL 3", u"https://www.openssl.org/", u"(Apache License, Version 2.0)", kApache},
      {u"libxml2", u"https://gitlab.gnome.org/GNOME/libxml2", u"(MIT license)", kMIT},
      {u"libcurl", u"https://curl.se/libcurl/", u"(curl license)", u"https://curl.se/docs/copyright.html"},
      {u"Hunspell", u"https://hunspell.github.io/", u"(MPL 1.1 / GPL 2.0 / LGPL 2.1)",
       u"https://www.mozilla.org/MPL/1.1/"},
      {u"Duktape", u"https://duktape.org/", u"(MIT license)", kMIT},
      {u"qpdf", u"https://qpdf.sourceforge.io/", u"(Apache License, Version 2.0)", kApache},
      {u"CUPS (libcups)", u"https://openprinting.github.io/cups/", u"(Apache License, Version 2.0)", kApache},
      {u"zlib", u"https://zlib.net/", u"(zlib license)", u"https://zlib.net/zlib_license.html"},
      {u"SQLite", u"https://sqlite.org/", u"(public domain)", u"https://sqlite.org/copyright.html"},
      {u"libidn2", u"https://gitlab.com/libidn/libidn2", u"(GNU Lesser General Public License, version 3 or later)",
       kLGPL3},
      {u"JSON for Modern C++", u"https://github.com/nlohmann/json", u"(MIT license)", kMIT},
      {u"libglvnd", u"https://gitlab.freedesktop.org/glvnd/libglvnd", u"(MIT license)", kMIT},
      {u"libqrencode", u"https://fukuchi.org/works/qrencode/", u"(GNU Lesser General Public License, version 2.1)",
       u"https://www.gnu.org/licenses/old-licenses/lgpl-2.1.html"},
      {u"libpsl", u"https://github.com/rockdaboot/libpsl", u"(MIT license)", kMIT},
  }};
  return credits;
}

uint64_t MasqueMentionsLegales(int32_t selecteur) {
  switch (selecteur) {
    case 0:
    case 2:
    case 3: return kMasqueTout;
    case 1: return kMasqueConsole;
    case kModeMentionsLegalesCetteVersion: return kMasqueCetteVersion;
    // An unknown selector chooses no row, which leaves a window with the sentence and the close
    // button alone.
    default: return 0;
  }
}

QString TexteExplicationMentionsLegales(size_t nombreCredits, const QString& nomApplication) {
  // Zero credits take the plural text, like two or more. An empty application name selects the
  // wordings that need no name inserted.
  if (nombreCredits == 1) {
    return nomApplication.isEmpty() ? SComposantSuivantApplications.Charger()
                                    : Format(SComposantSuivantDans, {nomApplication});
  }
  return nomApplication.isEmpty() ? SComposantsSuivantsApplications.Charger()
                                  : Format(SComposantsSuivantsDans, {nomApplication});
}

// Works on measurements alone, without touching a widget. The rows are stacked downwards from
// m.Modele, and the size found covers the sentence, the rows and the close panel.
TypeDispositionMentionsLegales CalculerDispositionMentionsLegales(const TypeMesuresMentionsLegales& m) {
  TypeDispositionMentionsLegales d;
  // Starts from the size of the previous layout, so the result can grow but not shrink from one
  // call to the next.
  QSize necessaire = m.TailleNecessaire;
  d.Explication = Placer(m.Explication, m.TexteExplication, m.Ecart, necessaire);
  QSize lignes(0, 0);
  QPoint point = m.Modele;
  for (const auto& [nom, info] : m.Credits) {
    const QRect r = Placer(point, nom, m.Ecart, lignes);
    // The licence follows its own name directly, so the licences are not aligned in a column. With
    // a name 100 wide at x = 16 and a gap of 4, it starts at x = 120.
    const QRect ri = Placer(QPoint(r.left() + r.width() + m.Ecart, r.top()), info, m.Ecart, lignes);
    d.Credits.emplace_back(r, ri);
    // The next row starts below the height of the name, not that of the licence, and returns to
    // the left edge of the model.
    point = QPoint(m.Modele.x(), r.top() + r.height() + m.Ecart);
  }
  // The width of lignes already counts from the window's left edge; adding m.Modele.x() leaves as
  // much room again on the right. If the rows reach 184 with the model at 16, the width needed is
  // 200.
  necessaire.setWidth(std::max(necessaire.width(), m.Modele.x() + lignes.width()));
  // The rows must also clear the close panel: rows ending at 52, a panel of 28 and a margin of 16
  // give 96.
  necessaire.setHeight(std::max(necessaire.height(), lignes.height() + m.HauteurPanelFermer + m.MargeBas));
  d.TailleNecessaire = necessaire;
  // The client margins are added to this size only. TailleNecessaire goes back without them,
  // otherwise they would pile up on each new layout.
  d.TailleClient = necessaire + m.MargesClient;
  return d;
}

// Builds the fixed widgets and two template labels. The templates carry the look of the links and
// the place of the first row; Remplir hides them and shows copies instead.
TFicheMentionsLegales::TFicheMentionsLegales()
    : TOvSkinForm(nullptr, 1),
      FLabelExplication(new TOvLabel(this)),
      FLabelModele(new TOvLabel(this)),
      FLabelInfoModele(new TOvLabel(this)),
      FPanelFermer(new TOvSkinPanel(this)),
      FBtnFermer(new TOvButton(FPanelFermer)) {
  setWindowTitle(SCaptionMentionsLegales.Charger());
  SetPosition(poMainFormCenter);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  FLabelExplication->setObjectName(u"LabelExplication"_qs);
  FLabelExplication->setWordWrap(true);
  FLabelExplication->move(MettreAEchelle(5), MettreAEchelle(8));
  FLabelModele->setObjectName(u"LabelModele"_qs);
  FLabelInfoModele->setObjectName(u"LabelInfoModele"_qs);
  QFont police = FLabelModele->font();
  police.setBold(true);
  police.setUnderline(true);
  AppliquerCouleur(FLabelModele, police, clBlue);
  AppliquerCouleur(FLabelInfoModele, FLabelInfoModele->font(), clBlue);
  for (TOvLabel* modele : {FLabelModele, FLabelInfoModele}) {
    modele->SetCurseurSuitStyle(false);
    modele->setCursor(Qt::PointingHandCursor);
    // The copies take their height from the template, so it is fitted to the font once the bold
    // style is applied.
    modele->resize(modele->width(), modele->fontMetrics().height());
  }
  FLabelModele->move(MettreAEchelle(16), MettreAEchelle(32));
  FLabelInfoModele->move(MettreAEchelle(200), MettreAEchelle(32));
  // The templates carry no row property, so a click on one gets -1 from Tag and Ouvrir ignores it.
  FLabelModele->SurClic = [this] { LabelModeleClick(FLabelModele); };
  FLabelInfoModele->SurClic = [this] { LabelInfoModeleClick(FLabelInfoModele); };
  FPanelFermer->setObjectName(u"PanelFermer"_qs);
  FPanelFermer->resize(FPanelFermer->width(), MettreAEchelle(28));
  FBtnFermer->setObjectName(u"BtnFermer"_qs);
  FBtnFermer->SetCancel(true);
  FBtnFermer->SetModalResult(kResultatAnnuler);
  FBtnFermer->setText(SBoutonFermerMentionsLegales.Charger());
  FBtnFermer->adjustSize();
  connect(FBtnFermer, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  OuvrirAdresse = [](const QString& adresse) {
    LancerProcessus(adresse, {}, QString(), u"open"_qs, false, kAffichageNormal, true);
  };
}

// Filling comes before the modal run so that ApresAffichage finds FRempli set and keeps this
// selection. The window is destroyed on return.
void TFicheMentionsLegales::Afficher(int32_t selecteur, const QString& nomApplication) {
  const auto fiche = std::make_unique<TFicheMentionsLegales>();
  fiche->Remplir(selecteur, nomApplication);
  fiche->ExecuterModal();
}

// Rows are appended to FCredits without emptying it first, so this is to be called once per
// window.
void TFicheMentionsLegales::Remplir(int32_t selecteur, const QString& nomApplication) {
  FRempli = true;
  FNomApplication = nomApplication;
  // Hidden, the templates still supply the font, palette and height of the copies, and Disposer
  // reads the position of FLabelModele as the start of the rows.
  FLabelModele->hide();
  FLabelInfoModele->hide();
  FMasque = MasqueMentionsLegales(selecteur);
  const auto& table = CreditsMentionsLegales();
  for (size_t ligne = 0; ligne < table.size(); ++ligne) {
    if ((FMasque & Bit(ligne)) == 0) continue;
    TypeCredit credit;
    credit.StrLabel = QString::fromUtf16(table[ligne].Nom);
    credit.StrLabelLien = QString::fromUtf16(table[ligne].PageNom);
    credit.StrInfo = QString::fromUtf16(table[ligne].Licence);
    credit.StrInfoLien = QString::fromUtf16(table[ligne].PageLicence);
    // The rank is the index in the full table, not in FCredits. With rows 0 to 5 skipped, the
    // first credit kept would carry 6 while sitting at position 0.
    const auto rang = static_cast<int32_t>(ligne);
    credit.FLabel = CopierLibelle(FLabelModele, rang, credit.StrLabelLien, &TFicheMentionsLegales::LabelModeleClick);
    credit.FLabelInfo =
        CopierLibelle(FLabelInfoModele, rang, credit.StrInfoLien, &TFicheMentionsLegales::LabelInfoModeleClick);
    FCredits.push_back(std::move(credit));
  }
}

// Makes a visible label styled like modele and tagged with its row. The parent widget owns it, so
// FCredits holds plain pointers that nobody deletes by hand.
TOvLabel* TFicheMentionsLegales::CopierLibelle(TOvLabel* modele, int32_t ligne, const QString& lien,
                                               void (TFicheMentionsLegales::*clic)(QObject*)) {
  auto* copie = new TOvLabel(modele->parentWidget());
  copie->setFont(modele->font());
  copie->setPalette(modele->palette());
  copie->setAlignment(modele->alignment());
  // Disposer gives each copy its exact rectangle, so the label must not resize itself to its text.
  copie->SetAutoSize(false);
  copie->setContentsMargins(0, 0, 0, 0);
  copie->resize(copie->width(), modele->height());
  copie->setProperty(kProprieteTag, ligne);
  copie->SetCurseurSuitStyle(false);
  // Without a page the text must not look like a link: no underline, black, an ordinary arrow
  // cursor and no click handler. The bold style of a name is kept.
  if (lien.isEmpty()) {
    QFont police = modele->font();
    police.setUnderline(false);
    AppliquerCouleur(copie, police, clBlack);
    copie->setCursor(Qt::ArrowCursor);
  } else {
    // The copy passes itself as sender, which is how the handler gets at the row property.
    copie->SurClic = [this, copie, clic] { (this->*clic)(copie); };
    copie->setCursor(Qt::PointingHandCursor);
  }
  copie->show();
  return copie;
}

// Gives -1 for a null object or a label without the property. Row 0 is valid, so zero could not
// serve as the missing value.
int32_t TFicheMentionsLegales::Tag(const QObject* libelle) {
  const QVariant tag = libelle ? libelle->property(kProprieteTag) : QVariant();
  return tag.isValid() ? tag.toInt() : -1;
}

// Serves both kinds of click; the member pointer chooses which of the credit's two pages to open.
void TFicheMentionsLegales::Ouvrir(QObject* sender, QString TypeCredit::*lien) {
  const int32_t ligne = Tag(sender);
  // Comparing with FLabel alone is enough even when the licence was clicked, because both labels
  // of a credit carry the same row.
  const auto credit =
      std::find_if(FCredits.begin(), FCredits.end(), [&](const TypeCredit& c) { return Tag(c.FLabel) == ligne; });
  if (ligne < 0 || credit == FCredits.end()) return;
  const QString adresse = (*credit).*lien;
  // Checks the address and the handler, as calling an empty std::function would throw.
  if (!adresse.isEmpty() && OuvrirAdresse) OuvrirAdresse(adresse);
}

void TFicheMentionsLegales::LabelModeleClick(QObject* sender) { Ouvrir(sender, &TypeCredit::StrLabelLien); }

void TFicheMentionsLegales::LabelInfoModeleClick(QObject* sender) { Ouvrir(sender, &TypeCredit::StrInfoLien); }

void TFicheMentionsLegales::ApresAffichage() {
  TOvSkinForm::ApresAffichage();
  // A window shown without a prior Remplir falls back on selector 0, with the sentence that names
  // no application. This must precede Disposer, which lays out whatever FCredits holds.
  if (!FRempli) Remplir(0, QString());
  Disposer();
}

void TFicheMentionsLegales::showEvent(QShowEvent* evenement) {
  TOvSkinForm::showEvent(evenement);
  FBtnFermer->setFocus();
}

// Measures everything first, then applies the rectangles and the size. It needs FCredits filled,
// and d.Credits comes back in the same order, which allows the loop to pair them by index.
void TFicheMentionsLegales::Disposer() {
  const QString explication = TexteExplicationMentionsLegales(FCredits.size(), FNomApplication);
  TypeMesuresMentionsLegales m;
  m.Explication = FLabelExplication->pos();
  m.TexteExplication = TailleTexte(FLabelExplication, explication);
  m.Modele = FLabelModele->pos();
  for (const TypeCredit& c : FCredits)
    m.Credits.emplace_back(TailleTexte(c.FLabel, c.StrLabel), TailleTexte(c.FLabelInfo, c.StrInfo));
  m.TailleNecessaire = FTailleNecessaire;
  m.HauteurPanelFermer = FPanelFermer->height();
  m.Ecart = MettreAEchelle(4);
  m.MargeBas = MettreAEchelle(16);
  m.MargesClient = QSize(MettreAEchelle(20), MettreAEchelle(5));
  const TypeDispositionMentionsLegales d = CalculerDispositionMentionsLegales(m);

  FLabelExplication->setText(explication);
  FLabelExplication->setGeometry(d.Explication);
  for (size_t i = 0; i < FCredits.size(); ++i) {
    FCredits[i].FLabel->setText(FCredits[i].StrLabel);
    FCredits[i].FLabel->setGeometry(d.Credits[i].first);
    FCredits[i].FLabelInfo->setText(FCredits[i].StrInfo);
    FCredits[i].FLabelInfo->setGeometry(d.Credits[i].second);
  }
  FTailleNecessaire = d.TailleNecessaire;
  // A fixed size left by an earlier pass would clamp the resize, so the limits are lifted here and
  // set again at the end.
  SetResizeable(true);
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  resize(d.TailleClient);
  // PanelFermer keeps to the bottom, the full width; its button to the right.
  FPanelFermer->setGeometry(0, d.TailleClient.height() - FPanelFermer->height(), d.TailleClient.width(),
                            FPanelFermer->height());
  FBtnFermer->move(FPanelFermer->width() - FBtnFermer->width() - MettreAEchelle(10),
                   (FPanelFermer->height() - FBtnFermer->height()) / 2);
  // The sentence spans the window less its margins (it is top-aligned), so
  // that the wrapping never cuts its end.
  const int32_t largeurExplication = d.TailleClient.width() - d.Explication.left() - MettreAEchelle(5);
  // The height is the larger of the single line and the wrapped text. For a client width of 220
  // and a left edge of 5 at scale 1, the sentence gets 210.
  FLabelExplication->resize(largeurExplication,
                            std::max(d.Explication.height(), FLabelExplication->heightForWidth(largeurExplication)));
  // Locks the window at the computed size, since nothing here lays the rows out again if the user
  // resizes it.
  setFixedSize(d.TailleClient);
  SetResizeable(false);
}

}  // namespace orvane
