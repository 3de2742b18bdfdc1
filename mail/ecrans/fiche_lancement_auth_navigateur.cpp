/*
 * Offers an authorization address in three forms, a browser button, a QR code and a text to copy,
 * while a timer polls for the answer. Each tick runs one poll through FInterrogation, and a final
 * state, good or bad, closes the window with OK. Closing can happen while a poll is still running,
 * so done sets FFermee first and tmPullTimer tests it before and after the poll. The caller must
 * read the poller's state to tell success from failure.
 */
#include "mail/ecrans/fiche_lancement_auth_navigateur.h"

#include "application/messages/message_simple.h"
#include "foundation/systeme/processus.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/gauge_infinie.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QUrl>
#include <QVBoxLayout>

#include <qrencode.h>

namespace orvane {

namespace {

// The QR code's side on the window, in logical pixels.
constexpr int kCoteCodeQr = 84;
// The designed client width, in logical pixels.
constexpr int kLargeurClient = 480;
// The red of the error labels.
constexpr char kStyleErreur[] = "color: #FF0000;";

TOvLabel* Titre(QWidget* parent, const QString& texte) {
  auto* titre = new TOvLabel(parent);
  titre->setText(texte);
  QFont police = titre->font();
  police.setBold(true);
  titre->setFont(police);
  return titre;
}

}  // namespace

// Encodes the UTF-8 bytes in 8-bit mode at the lowest correction level; version 0 lets the library
// pick the smallest symbol that fits. The code returned by the library belongs to this function,
// which frees it once the pixels are copied.
QImage ImageCodeQr(const QString& texte) {
  const QByteArray octets = texte.toUtf8();
  QRcode* code = QRcode_encodeString(octets.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
  if (!code) return {};
  // The border counts on both sides: a symbol of 25 modules gives an image of 29 pixels a side.
  const int cote = code->width + 2 * kZoneCalmeCodeQr;
  QImage image(cote, cote, QImage::Format_RGB32);
  image.fill(Qt::white);
  // The library stores one byte per module, row after row, and its lowest bit marks a dark module.
  // The border shifts each module, so module (0, 0) lands on pixel (2, 2).
  for (int y = 0; y < code->width; ++y)
    for (int x = 0; x < code->width; ++x)
      if (code->data[y * code->width + x] & 1) image.setPixel(x + kZoneCalmeCodeQr, y + kZoneCalmeCodeQr, 0xFF000000);
  QRcode_free(code);
  return image;
}

TFicheLancementAuthNavigateur::TFicheLancementAuthNavigateur(
    QWidget* owner, const QString& code, const QString& urlParam, TClientHttp* clientHttp, IAttente* attenteParam,
    const QString& cheminInterrogation, bool https, const QString& entetes, const QByteArray& corps,
    int64_t intervalleMs, TCustomTraceur* traceur, const QString& explications, TypeInstantCompteur echeance)
    : TOvSkinForm(owner),
      FCode(code),
      FUrl(urlParam),
      FInterrogation(std::make_unique<TInterrogationAutorisation>(clientHttp, attenteParam, cheminInterrogation, https,
                                                                  entetes, corps, intervalleMs, traceur, echeance)),
      FCodeQr(ImageCodeQr(urlParam)),
      FLblExplications(new TOvLabel(this)),
      FBtnNavigateur(new TOvButton(this)),
      FLblErreurNavigateur(new TOvLabel(this)),
      FImageQr(new TOvLabel(this)),
      FEdtUrl(new QLineEdit(this)),
      FBtnCopierUrl(new TOvFlatBoutonImage(this)),
      FLblErreurInterrogation(new TOvLabel(this)),
      FGauge(new TOvGaugeInfinie(this)),
      FBtnAnnuler(new TOvButton(this)) {
  setWindowTitle(SCaptionDemandeAutorisation.Charger());
  FLblExplications->setTextFormat(Qt::RichText);
  FLblExplications->setWordWrap(true);
  FLblExplications->setText(explications);
  FBtnNavigateur->setObjectName(u"btnNavigateur"_qs);
  FBtnNavigateur->setText(SFaireLaDemandeDepuisNavigateur.Charger());
  FLblErreurNavigateur->setStyleSheet(QString::fromLatin1(kStyleErreur));
  FLblErreurNavigateur->setText(SImpossibleLancerNavigateur.Charger());
  FLblErreurNavigateur->hide();
  FImageQr->setFixedSize(kCoteCodeQr, kCoteCodeQr);
  // The image has one pixel per module, so the label stretches it to its fixed side of 84; 29
  // modules then take nearly 3 pixels each.
  FImageQr->setScaledContents(true);
  FImageQr->setPixmap(QPixmap::fromImage(FCodeQr));
  FEdtUrl->setReadOnly(true);
  FEdtUrl->setText(urlParam);
  FBtnCopierUrl->setObjectName(u"btnCopierUrl"_qs);
  FBtnCopierUrl->SetGlyphs(kGlypheCopier, QColor(), kGlypheCopier, QColor());
  FBtnCopierUrl->SetHint(SCopierDansLePressePapier.Charger());
  FLblErreurInterrogation->setStyleSheet(QString::fromLatin1(kStyleErreur));
  FLblErreurInterrogation->setWordWrap(true);
  FLblErreurInterrogation->hide();
  FGauge->SetStartAuto(true);
  FBtnAnnuler->setObjectName(u"btnAnnuler"_qs);
  FBtnAnnuler->setText(SAnnulerMaDemande.Charger());
  connect(FBtnNavigateur, &QPushButton::clicked, this, [this] { btnNavigateurClick(); });
  connect(FBtnCopierUrl, &QAbstractButton::clicked, this, [this] { btnCopierUrlClick(); });
  connect(FBtnAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });

  auto* url = new QHBoxLayout;
  url->addWidget(FEdtUrl, 1);
  url->addWidget(FBtnCopierUrl);
  auto* attente = new QHBoxLayout;
  auto* lblAttente = new TOvLabel(this);
  lblAttente->setText(SEnAttenteAuthentification.Charger());
  attente->addWidget(lblAttente);
  attente->addWidget(FGauge, 1);
  attente->addWidget(FBtnAnnuler);
  auto* colonne = new QVBoxLayout(this);
  colonne->addWidget(FLblExplications);
  colonne->addWidget(Titre(this, SAuthentificationDepuisCePoste.Charger()));
  colonne->addWidget(FBtnNavigateur, 0, Qt::AlignLeft);
  colonne->addWidget(FLblErreurNavigateur);
  colonne->addWidget(Titre(this, SAuthentificationAutreAppareil.Charger()));
  auto* flasher = new TOvLabel(this);
  flasher->setText(SEnFlashantLeCode.Charger());
  colonne->addWidget(flasher);
  colonne->addWidget(FImageQr, 0, Qt::AlignHCenter);
  auto* recopier = new TOvLabel(this);
  recopier->setText(SEnRecopiantLAdresse.Charger());
  colonne->addWidget(recopier);
  colonne->addLayout(url);
  colonne->addWidget(FLblErreurInterrogation);
  colonne->addLayout(attente);

  // The first poll comes one full interval after the window is built, not at once.
  FTimer.setInterval(int(FInterrogation->IntervalleMs()));
  connect(&FTimer, &QTimer::timeout, this, [this] { tmPullTimer(); });
  FTimer.start();
}

// Covers a window destroyed without having gone through done.
TFicheLancementAuthNavigateur::~TFicheLancementAuthNavigateur() { FTimer.stop(); }

void TFicheLancementAuthNavigateur::btnNavigateurClick() {
  const QUrl url(FUrl);
  // The address is handed to the desktop's open action, which accepts more than web pages, so
  // other schemes are refused before the launch. QUrl puts the scheme in lower case, so an address
  // starting with HTTPS passes too.
  const bool web = url.isValid() && (url.scheme() == u"https"_qs || url.scheme() == u"http"_qs);
  if (web && LancerProcessus(FUrl, {}, QString(), u"open"_qs, false, kAffichageNormal, false, this)) return;
  FLblErreurNavigateur->show();
  // The label just shown takes room in the column, so the height is computed again.
  AjusterHauteur();
}

void TFicheLancementAuthNavigateur::ApresAffichage() {
  TOvSkinForm::ApresAffichage();
  AjusterHauteur();
}

void TFicheLancementAuthNavigateur::AjusterHauteur() {
  // Before the first display the widget's width is not yet the laid-out one, so the designed 480
  // is used; afterwards the real width decides how the wrapped explanations break.
  AjusterHauteurADisposition(isVisible() ? width() : kLargeurClient);
}

void TFicheLancementAuthNavigateur::btnCopierUrlClick() { QGuiApplication::clipboard()->setText(FUrl); }

void TFicheLancementAuthNavigateur::tmPullTimer() {
  // EnCours() tells that a poll is still running, whereas the state EnCours below tells that the
  // user has not answered yet. A tick that arrives during a poll is dropped rather than starting a
  // second one.
  if (FInterrogation->EnCours() || FFermee) return;
  const TInterrogationAutorisation::TypeEtat etat = FInterrogation->Interroger();
  // The window may have been closed while Interroger was running; its result must then not replace
  // the one given by the user.
  if (FFermee) return;
  if (etat != TInterrogationAutorisation::TypeEtat::EnCours) {
    FTimer.stop();
    SetModalResult(kResultatOk);
    return;
  }
  FLblErreurInterrogation->setText(FInterrogation->Erreur());
  FLblErreurInterrogation->setVisible(!FInterrogation->Erreur().isEmpty());
  // The poller's interval can differ after a poll, for instance 10000 instead of 5000. Setting the
  // interval restarts a running QTimer, so it is left alone when nothing changed.
  if (FTimer.interval() != int(FInterrogation->IntervalleMs())) FTimer.setInterval(int(FInterrogation->IntervalleMs()));
}

void TFicheLancementAuthNavigateur::done(int resultat) {
  // Set before the interruption, so that a poll ended by Interrompre finds the window closed and
  // leaves the labels and the modal result untouched.
  FFermee = true;
  FTimer.stop();
  FInterrogation->Interrompre();
  TOvSkinForm::done(resultat);
}

}  // namespace orvane
