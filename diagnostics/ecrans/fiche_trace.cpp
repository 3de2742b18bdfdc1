/*
 * Shows a trace in a window of its own and, when an earlier text and a tool are given, lets the
 * user compare the two in an external program. The viewer builds one window per trace, hands it
 * the shared file holder and the launcher, then the text, and shows it modally or not. A first
 * text waits outside the field until the window is shown or the text is read. Clicking the
 * comparison button writes both texts to temporary files, which stay until the last holder of
 * their list goes.
 */
#include "diagnostics/ecrans/fiche_trace.h"

#include "foundation/systeme/fichiers.h"
#include "foundation/systeme/processus.h"
#include "foundation/systeme/registre.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/orthographe/memo_orthographe.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace orvane {

namespace {

// Design sizes (at 96 dpi).
constexpr int32_t kBordure = 10;
constexpr int32_t kHauteurEntete = 41;
constexpr int32_t kHauteurTexte = 300;
constexpr int32_t kHauteurBoutons = 45;
constexpr int32_t kHauteurReste = 51;
constexpr int32_t kLargeurTexte = 590;
constexpr int32_t kLargeurSansTexte = 250;
constexpr int32_t kTailleMinimale = 100;

// Replaces the file's content by the text in UTF-8 with its byte-order mark.
void EcrireTraceUtf8(const QString& chemin, const QString& texte) {
  QFile fichier(chemin);
  // The write is tried only once the open has succeeded, and a negative count means it failed;
  // errorString then describes whichever step went wrong.
  if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      fichier.write(QByteArray("\xEF\xBB\xBF") + texte.toUtf8()) < 0) {
    throw Exception(fichier.errorString());
  }
}

}  // namespace

TFichiersComparaison::~TFichiersComparaison() {
  // The result of remove is ignored: a file already gone, or one the system refuses to delete, is
  // passed over and the others are still tried.
  for (const QString& chemin : std::as_const(FChemins)) QFile::remove(chemin);
}

QString OutilComparaisonTraces() {
  TRegistre registre;
  const QString configure =
      registre.LireUserClef(QString::fromUtf16(kCleOutilComparaison), QString::fromUtf16(kValeurOutilComparaison))
          .trimmed();
  // The user's own setting wins over the search and is returned as written, without checking that
  // the program exists. A value of blanks is empty after trimming and counts as not set.
  if (!configure.isEmpty()) return configure;
  for (const QString& nom : {u"meld"_qs, u"kdiff3"_qs}) {
    if (const QString chemin = QStandardPaths::findExecutable(nom); !chemin.isEmpty()) return chemin;
  }
  return QString();
}

QStringList ParametresComparaisonTraces(const QString& outil, const QString& ancien, const QString& nouveau) {
  // The match is on the exact file name: "/usr/bin/meld" gets the titles, while "meld.exe" or a
  // name in other capitals falls through to the two bare paths. The old trace comes first in each
  // form, in step with its title.
  const QString nom = QFileInfo(outil).fileName();
  if (nom == u"meld"_qs) {
    return {u"-L"_qs, STitreAncienneTrace.Charger(), u"-L"_qs, STitreNouvelleTrace.Charger(), ancien, nouveau};
  }
  if (nom == u"kdiff3"_qs) {
    return {u"--L1"_qs, STitreAncienneTrace.Charger(), u"--L2"_qs, STitreNouvelleTrace.Charger(), ancien, nouveau};
  }
  return {ancien, nouveau};
}

void LancerComparaisonTraces(const QString& outil, const QStringList& parametres) {
  LancerProcessus(outil, parametres, QString(), u"open"_qs, true, kAffichageMontrer, true);
}

TFicheTrace::TFicheTrace(QWidget* proprietaire, const QString& titre, const QString& entete)
    : TOvSkinForm(proprietaire, titre, 1) {
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  setMinimumSize(MettreAEchelle(kTailleMinimale), MettreAEchelle(kTailleMinimale));
  SetPosition(poMainFormCenter);
  auto* disposition = new QVBoxLayout(this);
  const int32_t bordure = MettreAEchelle(kBordure);
  disposition->setContentsMargins(bordure, bordure, bordure, bordure);
  FEntete = new QLabel(entete, this);
  FEntete->setFixedHeight(MettreAEchelle(kHauteurEntete));
  disposition->addWidget(FEntete);
  FMemo = new TOvSpellRichEdit(this);
  FMemo->SetSpellCheckingOrvane(false);
  FMemo->SetShowCharCount(false);
  FMemo->SetAutoTrim(false);
  FMemo->setReadOnly(true);
  FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  disposition->addWidget(FMemo, 1);
  auto* boutons = new QHBoxLayout();
  FLabelDifferentes = new QLabel(STracesDifferentes.Charger(), this);
  // The label and the comparison button stay hidden until ProposerComparaison receives a tool that
  // is not empty.
  FLabelDifferentes->setVisible(false);
  boutons->addWidget(FLabelDifferentes);
  FBtnComparaison = new QPushButton(SBoutonComparerTraces.Charger(), this);
  FBtnComparaison->setVisible(false);
  QObject::connect(FBtnComparaison, &QPushButton::clicked, this, [this] { BtnComparaisonTracesClick(); });
  boutons->addWidget(FBtnComparaison);
  boutons->addStretch(1);
  FBtnFermer = new QPushButton(SBoutonFermerTrace.Charger(), this);
  FBtnFermer->setDefault(true);
  QObject::connect(FBtnFermer, &QPushButton::clicked, this, [this] { close(); });
  boutons->addWidget(FBtnFermer);
  disposition->addLayout(boutons);
}

void TFicheTrace::AjouterTexte(const QString& texte) {
  // Only a first text can wait. A second call before the show finds FTexteEnAttente set, so
  // RemplirTexte moves the first into the field and the new one is appended after it, which keeps
  // their order.
  if (!isVisible() && !FTexteEnAttente && FMemo->document()->isEmpty()) {
    FTexteEnAttente = texte;
    return;
  }
  RemplirTexte();
  const QString avant = FMemo->GetTexte();
  FMemo->SetTexte(avant.isEmpty() ? texte : avant + texte);
}

void TFicheTrace::RemplirTexte() const {
  if (!FTexteEnAttente) return;
  // The exchange empties the waiting slot before the field is filled, so the text goes in once
  // however often this runs. Texte is const and needs this step, hence the mutable member.
  const QString texte = *std::exchange(FTexteEnAttente, std::nullopt);
  FMemo->SetTexte(texte);
}

void TFicheTrace::ProposerComparaison(const QString& ancienne, const QString& outil) {
  FAncienneTrace = ancienne;
  FOutil = outil;
  FLabelDifferentes->setVisible(!outil.isEmpty());
  FBtnComparaison->setVisible(!outil.isEmpty());
}

void TFicheTrace::SetComparaison(std::shared_ptr<TFichiersComparaison> fichiers, TLanceurComparaison lanceur) {
  FFichiers = std::move(fichiers);
  FLanceur = std::move(lanceur);
}

QString TFicheTrace::Entete() const { return FEntete->text(); }

QString TFicheTrace::Texte() const {
  RemplirTexte();
  return FMemo->GetTexte();
}

void TFicheTrace::BtnComparaisonTracesClick() {
  // A window that was given no holder makes its own at the first click, and its files then go with
  // the window.
  if (!FFichiers) FFichiers = std::make_shared<TFichiersComparaison>();
  const QString ancien = TFile::CreerFichierTemporaire(QString(), u"Verificateur"_qs, u".log"_qs);
  // Each path is noted as soon as its file exists, so the file is still removed if the next
  // creation or a write throws. Each click creates a new pair.
  FFichiers->Ajouter(ancien);
  const QString nouveau = TFile::CreerFichierTemporaire(QString(), u"Verificateur"_qs, u".log"_qs);
  FFichiers->Ajouter(nouveau);
  EcrireTraceUtf8(ancien, FAncienneTrace);
  EcrireTraceUtf8(nouveau, Texte());
  const QStringList parametres = ParametresComparaisonTraces(FOutil, ancien, nouveau);
  // Without a launcher, as in a window on which SetComparaison was not called, the tool is started
  // the standard way.
  if (FLanceur) {
    FLanceur(FOutil, parametres);
  } else {
    LancerComparaisonTraces(FOutil, parametres);
  }
}

void TFicheTrace::showEvent(QShowEvent* evenement) {
  // The text's room, the button's row and the rest; wide enough for the header.
  int32_t hauteur = kHauteurReste;
  if (FMemo->isVisibleTo(this)) hauteur += kHauteurTexte;
  if (FBtnFermer->isEnabled()) hauteur += kHauteurBoutons;
  const int32_t largeurEntete = QFontMetrics(FEntete->font()).horizontalAdvance(FEntete->text());
  // The header's advance is measured in real pixels, so only the constants are scaled. At 96 dpi
  // with the text shown, a header of 700 gives max(590, 20 + 700 + 10) = 730.
  const int32_t largeur = std::max(MettreAEchelle(FMemo->isVisibleTo(this) ? kLargeurTexte : kLargeurSansTexte),
                                   2 * MettreAEchelle(kBordure) + largeurEntete + MettreAEchelle(10));
  // The height is summed in design units and scaled once here: 51 + 300 + 45 = 396 with the text
  // and the button.
  resize(largeur, MettreAEchelle(hauteur));
  TOvSkinForm::showEvent(evenement);
  RemplirTexte();
}

void TAfficheurTraceFicheTrace::AfficherTrace(const QString& entete, const QString& texte, const QString& precedent,
                                              uint8_t mode) {
  const auto preparer = [&](TFicheTrace& fiche) {
    // The viewer keeps its share of the holder: the tool is not waited for, so closing the window
    // must not remove files it may still be reading.
    fiche.SetComparaison(FFichiers, FLanceur);
    fiche.AjouterTexte(texte + u"\r\n"_qs);
    if (!precedent.isEmpty()) fiche.ProposerComparaison(precedent, FOutil);
  };
  if (mode == kModeTraceNonModale) {
    // Freed when it closes.
    auto* fiche = new TFicheTrace(FicheParentePourDialogue(), FTitre, entete);
    fiche->setAttribute(Qt::WA_DeleteOnClose, true);
    preparer(*fiche);
    fiche->show();
    return;
  }
  // This window can live on the stack because ExecuterModal returns only when the dialog has
  // ended.
  TFicheTrace fiche(FicheParentePourDialogue(), FTitre, entete);
  preparer(fiche);
  fiche.ExecuterModal();
}

}  // namespace orvane
