/*
 * Drives the in-place inputs for text, whole numbers, ports, times and durations, laid over a
 * panel or a list cell, by simulated keys. An input call runs its own event loop and returns only
 * when the input ends, so a Scenario must be built before the call; its timer plays the steps
 * inside that loop, and the result, the validating key and the value are checked afterwards. The
 * inputs share the state held by TSingletonGestionSaisies, and messages are recorded through the
 * extension dictionary instead of being displayed. Table tests of the key, ending, port and time
 * rules come first, and checks of neighbouring controls close the set.
 */
#include "ui/controls/saisie_en_place.h"

#include "application/messages/message_simple.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/controls/saisie_duree.h"
#include "ui/controls/saisie_port_tcp.h"

#include "application/ecrans/application_qt.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <utility>

namespace orvane {
namespace {

using test::TMessagesEnregistres;

// The messages shown while the fixture lives.
class MessagesInstalles {
 public:
  // Members are initialised before the constructor's body runs, so the recorder exists when it is
  // registered, although it is declared further down.
  MessagesInstalles() {
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(messages.get())));
  }
  // The dictionary is a singleton that outlives the fixture; left in place, the recorder would go
  // on receiving the messages of later tests.
  ~MessagesInstalles() {
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().SupprimerExtension(IPileGestionMessageSimple::IID);
  }
  IPtr<TMessagesEnregistres> messages = Creer<TMessagesEnregistres>();
};

// Only the press is sent, as the inputs react to it. sendEvent returns once the event is handled,
// so a step can check the effect on its next line. The target gets the key whether or not it has
// the focus.
void ToucheSaisieEnPlace(QWidget* cible, int touche, Qt::KeyboardModifiers modificateurs = Qt::NoModifier,
                         const QString& texte = {}) {
  QKeyEvent appui(QEvent::KeyPress, touche, modificateurs, texte);
  QApplication::sendEvent(cible, &appui);
}

// One key press per character, with key code 0 and the character as text. The field thus treats it
// as typing: the maximum length and the character filters apply, and a selection is replaced by
// the first character.
void Taper(QWidget* cible, const QString& texte) {
  for (const QChar c : texte) ToucheSaisieEnPlace(cible, 0, Qt::NoModifier, QString(c));
}

// Runs the steps, one per turn of the input's loop, on the field in progress.
class Scenario {
 public:
  // The timer starts here but can fire only once an event loop runs, which is the one inside the
  // input call. The object must therefore be built before that call and live until it returns. The
  // last step has to end the input, since nothing else would.
  explicit Scenario(std::vector<std::function<void(QLineEdit*)>> etapes) : etapes_(std::move(etapes)) {
    minuterie_.setInterval(1);
    QObject::connect(&minuterie_, &QTimer::timeout, [this] {
      QLineEdit* champ = ChampSaisieEnCours();
      if (!champ) {
        // Ticks without a field are counted over the whole life of the scenario. Past 5000, at
        // least five seconds, an input still in progress is abandoned so that the test run does
        // not hang.
        if (++attente_ > 5000) TSingletonGestionSaisies::SortirSiEnSaisie(true);
        return;
      }
      // The index moves on before the step is called, so a tick arriving while a step is still
      // running cannot play it again. Once the steps are used up, later ticks do nothing.
      if (suivante_ < etapes_.size()) etapes_[suivante_++](champ);
    });
    minuterie_.start();
  }

 private:
  std::vector<std::function<void(QLineEdit*)>> etapes_;
  size_t suivante_ = 0;
  int attente_ = 0;
  // Declared last, so destroyed first: the timer can no longer fire when the steps it reads go
  // away.
  QTimer minuterie_;
};

class SaisieEnPlace : public ::testing::Test {
 protected:
  // The panel's text, "Dupont", is the starting value the expected texts build on. The window is
  // shown and activated so that the input field can take the focus.
  void SetUp() override {
    auto* colonne = new QVBoxLayout(&fiche_);
    panneau_ = new TOvPanelEdit(&fiche_);
    panneau_->SetText(u"Dupont"_qs);
    colonne->addWidget(panneau_);
    fiche_.resize(300, 100);
    fiche_.show();
    fiche_.activateWindow();
  }
  // The input manager is global and survives the test, so its dynamic control is reset while
  // fiche_ and its children still exist.
  void TearDown() override { TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr); }

  QWidget fiche_;
  TOvPanelEdit* panneau_ = nullptr;
  MessagesInstalles messages_;
};

// The arrows follow the caret: Left validates at the start of the text, Right at the end, or
// anywhere with Ctrl. Home and End need Ctrl even when the caret is already there. Shift blocks
// Return, Up and Down, but turns Tab into its backward form and leaves Page Up valid.
TEST(ValiderTouche, ToucheEtConditions) {
  struct Cas {
    const char* nom;
    TypeToucheVirtuelle touche;
    Qt::KeyboardModifiers modificateurs;
    bool debut;
    bool fin;
    bool valide;
    TypeToucheDeValidation attendue;
  };
  const Qt::KeyboardModifiers aucun = Qt::NoModifier;
  const Qt::KeyboardModifiers maj = Qt::ShiftModifier;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const std::vector<Cas> cas = {
      {"Retour", VK_RETURN, aucun, false, false, true, tvRetour},
      {"Maj+Retour", VK_RETURN, maj, false, false, false, tvAucune},
      {"Ctrl+Retour", VK_RETURN, ctrl, false, false, true, tvRetour},
      {"Tab", VK_TAB, aucun, false, false, true, tvTabulationAvant},
      {"Maj+Tab", VK_TAB, maj, false, false, true, tvTabulationArriere},
      {"Page précédente", VK_PRIOR, maj, false, false, true, tvPageHaut},
      {"Page suivante", VK_NEXT, aucun, false, false, true, tvPageBas},
      {"Fin sans Ctrl", VK_END, aucun, true, true, false, tvAucune},
      {"Ctrl+Fin", VK_END, ctrl, false, false, true, tvFin},
      {"Début sans Ctrl", VK_HOME, aucun, true, true, false, tvAucune},
      {"Ctrl+Début", VK_HOME, ctrl, false, false, true, tvDebut},
      {"Gauche au milieu", VK_LEFT, aucun, false, false, false, tvAucune},
      {"Gauche à la fin", VK_LEFT, aucun, false, true, false, tvAucune},
      {"Gauche au début", VK_LEFT, aucun, true, false, true, tvFlecheGauche},
      {"Ctrl+Gauche", VK_LEFT, ctrl, false, false, true, tvFlecheGauche},
      {"Droite au milieu", VK_RIGHT, aucun, false, false, false, tvAucune},
      {"Droite à la fin", VK_RIGHT, aucun, false, true, true, tvFlecheDroite},
      {"Ctrl+Droite", VK_RIGHT, ctrl, true, false, true, tvFlecheDroite},
      {"Haut", VK_UP, aucun, false, false, true, tvFlecheHaut},
      {"Maj+Haut", VK_UP, maj, false, false, false, tvAucune},
      {"Bas", VK_DOWN, ctrl, false, false, true, tvFlecheBas},
      {"Maj+Bas", VK_DOWN, maj, false, false, false, tvAucune},
      {"lettre listée", 'A', aucun, true, true, false, tvAucune},
      {"Échap", VK_ESCAPE, aucun, true, true, false, tvAucune},
  };
  // The list holds the tested keys, including 'A' and Escape, so a refusal comes from the
  // conditions and not from a key missing in the list.
  const std::initializer_list<TypeToucheVirtuelle> toutes = {VK_RETURN, VK_TAB, VK_PRIOR, VK_NEXT, VK_END, VK_HOME,
                                                             VK_LEFT,   VK_UP,  VK_RIGHT, VK_DOWN, 'A',    VK_ESCAPE};
  for (const Cas& c : cas) {
    TypeToucheDeValidation touche = tvAucune;
    EXPECT_EQ(ValiderTouche(toutes, c.touche, c.modificateurs, c.debut, c.fin, touche), c.valide) << c.nom;
    EXPECT_EQ(touche, c.attendue) << c.nom;
  }
  // A key that the validator does not list never validates; the chained
  // validator reports every validation as Return.
  struct CasValidateur {
    const char* nom;
    TypeValidateurTouche validateur;
    TypeToucheVirtuelle touche;
    Qt::KeyboardModifiers modificateurs;
    bool fin;
    bool valide;
    TypeToucheDeValidation attendue;
  };
  const std::vector<CasValidateur> validateurs = {
      {"Retour seul: Tab", &ValidationParRetour, VK_TAB, aucun, true, false, tvAucune},
      {"Retour seul: Retour", &ValidationParRetour, VK_RETURN, aucun, true, true, tvRetour},
      {"Retour ou Tab: Maj+Tab", &ValidationParRetourOuTabulation, VK_TAB, maj, true, true, tvTabulationArriere},
      {"Retour ou Tab: Bas", &ValidationParRetourOuTabulation, VK_DOWN, aucun, true, false, tvAucune},
      {"enchaînée: Droite à la fin", &ValidationSaisieEnchainee, VK_RIGHT, aucun, true, true, tvRetour},
      {"enchaînée: Droite au milieu", &ValidationSaisieEnchainee, VK_RIGHT, aucun, false, false, tvAucune},
      {"enchaînée: Maj+Tab", &ValidationSaisieEnchainee, VK_TAB, maj, false, true, tvRetour},
      {"enchaînée: Bas", &ValidationSaisieEnchainee, VK_DOWN, aucun, true, false, tvAucune},
  };
  for (const CasValidateur& c : validateurs) {
    TypeToucheDeValidation touche = tvAucune;
    // The start-of-text argument stays false, as the table has no case with Left or Home.
    EXPECT_EQ(c.validateur(c.touche, c.modificateurs, false, c.fin, touche), c.valide) << c.nom;
    EXPECT_EQ(touche, c.attendue) << c.nom;
  }
}

// The result is true only if the final state is still a validation. A click elsewhere or a forced
// end turns into an abandon when the text is empty and that is forbidden, or unchanged and that is
// to be dropped. For example, a click elsewhere on an empty field gives esAnnulation and false if
// empty is forbidden, and stays a validation if it is allowed.
TEST(FinSaisie, EtatFinalEtResultat) {
  struct Cas {
    const char* nom;
    TEtatSaisie etat;
    bool videInterdit;
    bool vide;
    bool annulerSiInchange;
    bool inchange;
    TEtatSaisie attendu;
    bool resultat;
  };
  const std::vector<Cas> cas = {
      {"clavier", esValidationParClavier, false, false, false, false, esValidationParClavier, true},
      // A keyboard validation is not subject to the rules.
      {"clavier, inchangé", esValidationParClavier, false, false, true, true, esValidationParClavier, true},
      {"clic ailleurs", esValidationParClickAilleurs, true, false, true, false, esValidationParClickAilleurs, true},
      {"clic ailleurs, vide interdit", esValidationParClickAilleurs, true, true, false, false, esAnnulation, false},
      {"clic ailleurs, vide permis", esValidationParClickAilleurs, false, true, false, false,
       esValidationParClickAilleurs, true},
      {"clic ailleurs, inchangé", esValidationParClickAilleurs, false, false, true, true, esAnnulation, false},
      {"clic ailleurs, inchangé gardé", esValidationParClickAilleurs, false, false, false, true,
       esValidationParClickAilleurs, true},
      {"sortie forcée, inchangé", esValidationParSortirSiEnSaisie, false, false, true, true, esAnnulation, false},
      {"sortie forcée", esValidationParSortirSiEnSaisie, false, false, true, false, esValidationParSortirSiEnSaisie,
       true},
      {"abandon", esAnnulation, false, false, false, false, esAnnulation, false},
      {"erreur", esError, false, false, false, false, esError, false},
  };
  for (const Cas& c : cas) {
    const TFinSaisie fin = FinSaisie(c.etat, c.videInterdit, c.vide, c.annulerSiInchange, c.inchange);
    EXPECT_EQ(fin.Etat, c.attendu) << c.nom;
    EXPECT_EQ(fin.Resultat, c.resultat) << c.nom;
  }
}

// Acceptance and message are independent: a reserved port is accepted and still brings a warning,
// so callers must not take a non-empty message for a refusal. Blanks are dropped anywhere, " 80 80
// " giving 8080, and a service name such as "http" is turned into its number.
TEST(VerifierTextePortTCP, ResultatPortEtMessage) {
  struct Cas {
    const char* nom;
    QString texte;
    TypePortsTCP interdits;
    bool accepte;
    uint16_t port;  // the port afterwards, 1234 before
    bool avecMessage;
  };
  const std::vector<Cas> cas = {
      {"numéro", u"8080"_qs, {}, true, 8080, false},
      {"blancs partout", u" 80 80 "_qs, {}, true, 8080, false},
      {"service", u"http"_qs, {}, true, 80, true},  // reserved: the warning
      {"réservé", u"443"_qs, {}, true, 443, true},
      {"zéro", u"0"_qs, {}, false, 1234, true},
      {"vide", u"  "_qs, {}, false, 1234, true},
      {"interdit", u"5000"_qs, {5000}, false, 1234, true},
      {"hors bornes", u"65536"_qs, {}, false, 1234, true},
      {"service inconnu", u"pas-un-service"_qs, {}, false, 1234, true},
  };
  for (const Cas& c : cas) {
    // Starting from 1234 shows that a refusal leaves the caller's port untouched, while an
    // acceptance writes it.
    uint16_t port = 1234;
    QString message;
    EXPECT_EQ(VerifierTextePortTCP(c.texte, false, c.interdits, port, message), c.accepte) << c.nom;
    EXPECT_EQ(port, c.port) << c.nom;
    EXPECT_EQ(!message.isEmpty(), c.avecMessage) << c.nom << " " << message.toStdString();
  }
  uint16_t port = 0;
  QString message;
  ASSERT_FALSE(VerifierTextePortTCP(u"5000"_qs, false, {5000}, port, message));
  EXPECT_EQ(message, u"Le port 5000 n'est pas autorisé dans ce contexte"_qs);
  // Without the warning a reserved port says nothing.
  EXPECT_TRUE(VerifierTextePortTCP(u"443"_qs, true, {}, port, message));
  // The message still held the refusal of port 5000 before this call, so the check also proves
  // that a silent acceptance clears it.
  EXPECT_TRUE(message.isEmpty());
}

TEST(SaisieHoraire, LectureDesHeures) {
  struct Cas {
    QString texte;
    TSaisieHoraire::TypeErreurSaisieHoraire erreur;
    int minutes;
  };
  // Three or four digits are read as hours and minutes: "830" is 8 * 60 + 30 = 510, and "045" is
  // 45 minutes past midnight. The upper bound of one day is excluded, so "23" passes and "24" is
  // out of range.
  const std::vector<Cas> cas = {
      {u"8"_qs, TSaisieHoraire::esAucune, 480},
      {u"8h"_qs, TSaisieHoraire::esAucune, 480},
      {u"830"_qs, TSaisieHoraire::esAucune, 510},
      {u"0830"_qs, TSaisieHoraire::esAucune, 510},
      {u" 8 h 30 "_qs, TSaisieHoraire::esAucune, 510},
      {u"8:30"_qs, TSaisieHoraire::esAucune, 510},
      {u"045"_qs, TSaisieHoraire::esAucune, 45},
      {u"23"_qs, TSaisieHoraire::esAucune, 1380},
      {u"24"_qs, TSaisieHoraire::esDureeHorsLimite, 0},
      {u"8h60"_qs, TSaisieHoraire::esFormatInvalide, 0},
      {u"8h30x5"_qs, TSaisieHoraire::esFormatInvalide, 0},
      {u"x"_qs, TSaisieHoraire::esFormatInvalide, 0},
      {u"99999999"_qs, TSaisieHoraire::esDureeHorsLimite, 0},
  };
  for (const Cas& c : cas) {
    TypeDuree duree = -1;
    const auto erreur = TSaisieHoraire::ValiderSaisie(c.texte, OptionSaisieDuree(SD_TraitementHeure), 0, 1, 0, duree);
    EXPECT_EQ(erreur, c.erreur) << c.texte.toStdString();
    if (c.erreur == TSaisieHoraire::esAucune) {
      // A duration is a fraction of a day, and most minutes have no exact binary form, so the
      // value is rounded to whole minutes before the comparison. Refused texts have no value to
      // compare.
      EXPECT_EQ(qRound(duree * 1440), c.minutes) << c.texte.toStdString();
    }
  }
}

TEST_F(SaisieEnPlace, TexteValideAbandonneOuInchange) {
  using Etape = std::function<void(QLineEdit*)>;
  struct Cas {
    const char* nom;
    std::vector<Etape> etapes;
    bool resultat;
    QString texte;
    TypeToucheDeValidation touche;
  };
  // Played one tick after the key under test: the state esInit proves that the key did not end the
  // input.
  const Etape restee = [](QLineEdit*) { EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esInit); };
  const std::vector<Cas> cas = {
      {"Retour",
       {[](QLineEdit* c) { Taper(c, u"x"_qs), ToucheSaisieEnPlace(c, Qt::Key_Return); }},
       true,
       u"Dupontx"_qs,
       tvRetour},
      {"Entrée du pavé",
       {[](QLineEdit* c) { Taper(c, u"x"_qs), ToucheSaisieEnPlace(c, Qt::Key_Enter, Qt::KeypadModifier); }},
       true,
       u"Dupontx"_qs,
       tvRetour},
      {"Échap",
       {[](QLineEdit* c) { Taper(c, u"x"_qs), ToucheSaisieEnPlace(c, Qt::Key_Escape); }},
       false,
       u"Dupont"_qs,
       tvAucune},
      // Shift+Return does not validate: the input stays open.
      {"Maj+Retour puis Retour",
       {[](QLineEdit* c) { Taper(c, u"z"_qs), ToucheSaisieEnPlace(c, Qt::Key_Return, Qt::ShiftModifier); }, restee,
        [](QLineEdit* c) { ToucheSaisieEnPlace(c, Qt::Key_Return); }},
       true,
       u"Dupontz"_qs,
       tvRetour},
      // Tab does not validate with the default validator, nor moves the focus.
      {"Tab puis Échap",
       {[](QLineEdit* c) { ToucheSaisieEnPlace(c, Qt::Key_Tab); }, restee,
        [](QLineEdit* c) {
          EXPECT_TRUE(c->hasFocus());
          ToucheSaisieEnPlace(c, Qt::Key_Escape);
        }},
       false,
       u"Dupont"_qs,
       tvAucune},
      {"sortie forcée",
       {[](QLineEdit* c) { Taper(c, u"y"_qs), TSingletonGestionSaisies::SortirSiEnSaisie(false); }},
       true,
       u"Duponty"_qs,
       tvAucune},
      {"abandon forcé",
       {[](QLineEdit* c) { Taper(c, u"y"_qs), TSingletonGestionSaisies::SortirSiEnSaisie(true); }},
       false,
       u"Dupont"_qs,
       tvAucune},
      // Left unchanged by a forced end: abandoned.
      {"inchangé",
       {[](QLineEdit*) { TSingletonGestionSaisies::SortirSiEnSaisie(false); }},
       false,
       u"Dupont"_qs,
       tvAucune},
  };
  // A fresh scenario is needed per case, since a scenario plays its steps only once.
  for (const Cas& c : cas) {
    Scenario scenario(c.etapes);
    QString texte = panneau_->Text();
    // No case expects this starting value, so a successful input must really write the key,
    // including tvAucune when the end came from code and not from a key.
    TypeToucheDeValidation touche = tvTabulationArriere;
    // With a null validator the default applies, under which Return validates but Shift+Return and
    // Tab do not.
    EXPECT_EQ(SaisirTexteSurControle(panneau_, 20, false, false, nullptr, touche, texte), c.resultat) << c.nom;
    EXPECT_EQ(texte, c.texte) << c.nom;
    if (c.resultat) {
      EXPECT_EQ(touche, c.touche) << c.nom;
    }
    // However the input ended, nothing may remain of it: no field, no input state, no event watch.
    EXPECT_EQ(ChampSaisieEnCours(), nullptr) << c.nom;
    EXPECT_FALSE(TSingletonGestionSaisies::EstEnSaisie()) << c.nom;
    EXPECT_FALSE(TSingletonGestionSaisies::SurveillanceInstallee()) << c.nom;
    // The form had no such property before, so it has to be gone again, not left at false. The
    // next test covers a form that had it set.
    EXPECT_FALSE(fiche_.property(kProprieteKeyPreview).isValid()) << c.nom;
  }
}

TEST_F(SaisieEnPlace, ToucheDuFormulaireSuspendueLeTempsDeLaSaisie) {
  fiche_.setProperty(kProprieteKeyPreview, true);
  QVariant pendant;
  Scenario scenario({[&](QLineEdit* c) {
    // The value can be seen only while the input runs, hence the reading inside the step. The
    // property is false there and gets its former value, true, back afterwards.
    pendant = fiche_.property(kProprieteKeyPreview);
    ToucheSaisieEnPlace(c, Qt::Key_Escape);
  }});
  QString texte = u"a"_qs;
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_FALSE(SaisieTexteEnPlace(panneau_, panneau_->rect(), 10, false, false, nullptr, touche, texte));
  EXPECT_EQ(pendant, QVariant(false));
  EXPECT_EQ(fiche_.property(kProprieteKeyPreview), QVariant(true));
}

TEST_F(SaisieEnPlace, UnClicSurUnBoutonTermineLaSaisieSansLeCliquer) {
  auto* bouton = new QPushButton(u"Autre"_qs, &fiche_);
  bouton->setGeometry(10, 60, 80, 24);
  bouton->show();
  int clics = 0;
  QObject::connect(bouton, &QPushButton::clicked, [&clics] { ++clics; });
  Scenario scenario({[&](QLineEdit* c) {
    Taper(c, u"!"_qs);
    // The click arrives while the input's loop is running. It ends the input with validation,
    // "Dupont!", and is swallowed: the button emits nothing. No key was involved, so the
    // validating key stays tvAucune.
    QTest::mouseClick(bouton, Qt::LeftButton);
  }});
  QString texte = u"Dupont"_qs;
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_TRUE(SaisirTexteSurControle(panneau_, 20, false, false, nullptr, touche, texte));
  EXPECT_EQ(texte, u"Dupont!"_qs);
  EXPECT_EQ(touche, tvAucune);
  EXPECT_EQ(clics, 0) << "le clic ne fait que terminer la saisie";
  // With the input over, the same click reaches the button, which shows that the event watch was
  // removed.
  QTest::mouseClick(bouton, Qt::LeftButton);
  EXPECT_EQ(clics, 1) << "le second clic agit";
}

TEST_F(SaisieEnPlace, UneExceptionPendantLaSaisieEstAfficheeEtLaTermine) {
  Scenario scenario({[](QLineEdit* c) {
    Taper(c, u"x"_qs);
    // What an event handler lets escape, as the application's notify sees it.
    DelivrerSousGarde([]() -> bool { throw Exception(u"Panne du gestionnaire"_qs); });
  }});
  QString texte = u"Dupont"_qs;
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_FALSE(SaisirTexteSurControle(panneau_, 20, false, false, nullptr, touche, texte));
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esError);
  // The "x" typed before the exception is lost: a failed input leaves the caller's text as it was.
  EXPECT_EQ(texte, u"Dupont"_qs);
  ASSERT_EQ(messages_.messages->Messages.size(), 1);
  EXPECT_TRUE(messages_.messages->Messages[0].endsWith(u"Panne du gestionnaire"_qs));
  EXPECT_FALSE(TSingletonGestionSaisies::SurveillanceInstallee());
  EXPECT_FALSE(fiche_.property(kProprieteKeyPreview).isValid());
  // Afterwards, the default display again: the state stays.
  TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
  DelivrerSousGarde([]() -> bool { throw Exception(u"Autre panne"_qs); });
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esAnnulation);
  EXPECT_EQ(messages_.messages->Messages.size(), 2);
}

TEST_F(SaisieEnPlace, FiltresDesCaracteresTapesEtColles) {
  // A filter receives the character by reference and replaces it in place; setting it to a null
  // QChar, as the next one does for digits, drops it.
  const TypeProcKeyOverride majuscules = [](QChar& c) { c = c.toUpper(); };
  const TypeProcKeyOverride sansChiffres = [](QChar& c) {
    if (c.isDigit()) c = QChar();
  };
  QClipboard* pressePapiers = QGuiApplication::clipboard();
  ASSERT_NE(pressePapiers, nullptr);
  struct Cas {
    const char* nom;
    TypeProcKeyOverride filtre;
    QString initial;
    QString tape;  // at the end
    int positionCollage;
    QString colle;
    QString attendu;
    int curseur;  // after the paste
  };
  // The filter covers the starting text too: "Ab" ends up as "AB". In the second case "g7" leaves
  // only "g", then "x1y2" is pasted at 1. The caret goes to 1 + 4 = 5, counted on the pasted text
  // before filtering, and stays there although two digits vanish.
  const std::vector<Cas> cas = {
      {"majuscules", majuscules, u"Ab"_qs, u"tape"_qs, 6, u"colle"_qs, u"ABTAPECOLLE"_qs, 11},
      // The caret stays where the paste left it, the digits gone.
      {"sans chiffres", sansChiffres, u"Abcdef"_qs, u"g7"_qs, 1, u"x1y2"_qs, u"Axybcdefg"_qs, 5},
  };
  for (const Cas& c : cas) {
    pressePapiers->setText(c.colle);
    int curseur = -1;
    Scenario scenario({[&](QLineEdit* champ) {
      champ->end(false);
      Taper(champ, c.tape);
      champ->setCursorPosition(c.positionCollage);
      // Ctrl+V is sent as a key so that the paste takes the path of a user's paste through the
      // input's key handling.
      ToucheSaisieEnPlace(champ, Qt::Key_V, Qt::ControlModifier);
      // Read before Return, because the field goes away once the input ends.
      curseur = champ->cursorPosition();
      ToucheSaisieEnPlace(champ, Qt::Key_Return);
    }});
    QString texte = c.initial;
    TypeToucheDeValidation touche = tvAucune;
    EXPECT_TRUE(SaisieTexteEnPlace(panneau_, panneau_->rect(), 30, false, false, nullptr, touche, texte, c.filtre))
        << c.nom;
    EXPECT_EQ(texte, c.attendu) << c.nom;
    EXPECT_EQ(curseur, c.curseur) << c.nom;
  }
}

TEST_F(SaisieEnPlace, UneSecondeSaisieValideLaPremiereSansDemarrer) {
  bool secondeLancee = false;
  // Starts as true, so that the false expected later can only come from the second call.
  bool resultatSeconde = true;
  QString texte = u"Dupont"_qs;
  Scenario scenario({[&](QLineEdit* champ) {
    Taper(champ, u"2"_qs);
    secondeLancee = true;
    QString autre = u"autre"_qs;
    TypeToucheDeValidation touche = tvAucune;
    // Called from inside the first input's loop. The second input does not start: it returns false
    // at once with its text untouched, and ends the first as validated. That is why no step here
    // sends a validating key.
    resultatSeconde = SaisirTexteSurControle(panneau_, 20, false, false, nullptr, touche, autre);
    EXPECT_EQ(autre, u"autre"_qs);
  }});
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_TRUE(SaisirTexteSurControle(panneau_, 20, false, false, nullptr, touche, texte));
  EXPECT_TRUE(secondeLancee);
  EXPECT_FALSE(resultatSeconde);
  EXPECT_EQ(texte, u"Dupont2"_qs);
}

TEST_F(SaisieEnPlace, LongueurMaximaleEtVideInterdit) {
  Scenario scenario({[](QLineEdit* c) {
                       c->clear();
                       ToucheSaisieEnPlace(c, Qt::Key_Return);  // empty: the input stays open
                     },
                     [](QLineEdit* c) {
                       EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esInit);
                       // The field takes four characters at most, so "ef" is refused and the
                       // result is "abcd".
                       Taper(c, u"abcdef"_qs);
                       ToucheSaisieEnPlace(c, Qt::Key_Return);
                     }});
  QString texte = u"Dupont"_qs;
  TypeToucheDeValidation touche = tvAucune;
  // The 4 is the maximum length and the second flag forbids an empty text. Return on an empty
  // field is then ignored, and the input goes on to the second step.
  EXPECT_TRUE(SaisirTexteSurControle(panneau_, 4, false, true, nullptr, touche, texte));
  EXPECT_EQ(texte, u"abcd"_qs);
  // Emptied, then ended by a click elsewhere: abandoned.
  Scenario vide({[](QLineEdit* c) {
    c->clear();
    TSingletonGestionSaisies::SetEtatSaisie(esValidationParClickAilleurs);
  }});
  // The forbidden empty text turns the click into an abandon, so the caller keeps "abcd".
  EXPECT_FALSE(SaisieTexteEnPlace(panneau_, panneau_->rect(), 4, false, true, nullptr, touche, texte));
  EXPECT_EQ(texte, u"abcd"_qs);
}

TEST_F(SaisieEnPlace, PortEnModeTexte) {
  struct Cas {
    const char* nom;
    QString tape;
    TypePortsTCP interdits;
    bool resultat;
    uint16_t port;
    int messages;
  };
  const std::vector<Cas> cas = {
      {"accepté", u" 80 80"_qs, {}, true, 8080, 0},
      {"réservé, averti", u"443"_qs, {}, true, 443, 1},
      {"interdit, gardé", u"5000"_qs, {5000}, false, 1234, 1},
  };
  for (const Cas& c : cas) {
    messages_.messages->Messages.clear();
    Scenario scenario({[&](QLineEdit* champ) {
      // Text mode limits the length and starts with the current port; the blank inside " 80 80" is
      // accepted here and removed when the text is read.
      EXPECT_EQ(champ->maxLength(), kLongueurSaisiePortTCP);
      EXPECT_EQ(champ->text(), u"1234"_qs);
      champ->clear();
      Taper(champ, c.tape);
      ToucheSaisieEnPlace(champ, Qt::Key_Tab);
    }});
    uint16_t port = 1234;
    TypeToucheDeValidation touche = tvAucune;
    // The flag after the key selects text mode; PortEnModeNombre runs the same call with false.
    EXPECT_EQ(SaisirPortTCPAvecValidation(port, panneau_, panneau_->rect(), touche, true, false, true, nullptr, false,
                                          c.interdits),
              c.resultat)
        << c.nom;
    // In text mode a forbidden port leaves the caller's 1234 in place, whereas number mode hands
    // back the number typed. Callers must go by the result in both.
    EXPECT_EQ(port, c.port) << c.nom;
    // The key is reported even when the port is refused, because the check comes after Tab has
    // ended the field's input.
    EXPECT_EQ(touche, tvTabulationAvant) << c.nom;
    EXPECT_EQ(messages_.messages->Messages.size(), c.messages) << c.nom;
  }
}

TEST_F(SaisieEnPlace, PortEnModeNombreRefuseHorsBornesPuisAccepte) {
  Scenario scenario({[](QLineEdit* c) {
                       // setText replaces the whole text without going through the keys. 70000 is
                       // above 65535, so Return brings a message and the input stays open instead
                       // of ending.
                       c->setText(u"70000"_qs);
                       ToucheSaisieEnPlace(c, Qt::Key_Return);
                     },
                     [](QLineEdit* c) {
                       // The range message came, the first text is back.
                       EXPECT_EQ(c->text(), u"1234"_qs);
                       c->setText(u"8081"_qs);
                       ToucheSaisieEnPlace(c, Qt::Key_Return);
                     }});
  uint16_t port = 1234;
  TypeToucheDeValidation touche = tvAucune;
  // The first refusal does not show in the result: the one call returns true with the corrected
  // port, and the single message is the trace of it.
  EXPECT_TRUE(SaisirPortTCP(port, panneau_, panneau_->rect(), touche, false, false, true));
  EXPECT_EQ(port, 8081);
  ASSERT_EQ(messages_.messages->Messages.size(), 1);
  EXPECT_TRUE(messages_.messages->Messages[0].endsWith(u"compris entre 1 et 65535."_qs));
}

TEST_F(SaisieEnPlace, EntierHorsBornesCorrigeApresLeMessage) {
  Scenario scenario({[](QLineEdit* c) {
                       EXPECT_EQ(c->text(), u"5"_qs);
                       EXPECT_EQ(c->alignment() & Qt::AlignRight, Qt::AlignRight);
                       // The "5" has to be selected for the typed "12" to replace it; 12 is
                       // outside the range of 1 to 10.
                       c->selectAll();
                       Taper(c, u"12"_qs);
                       ToucheSaisieEnPlace(c, Qt::Key_Return);
                     },
                     [](QLineEdit* c) {
                       // The message came, the first text is back, selected.
                       EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esInit);
                       EXPECT_EQ(c->text(), u"5"_qs);
                       EXPECT_EQ(c->selectedText(), u"5"_qs);
                       // The restored text is selected, so typing gives "7" and not "57".
                       Taper(c, u"7"_qs);
                       ToucheSaisieEnPlace(c, Qt::Key_Tab, Qt::ShiftModifier);
                     }});
  int32_t valeur = 5;
  // Starts as true, so that the false checked below must have been written by the input.
  bool vide = true;
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_TRUE(SaisieEntierEnPlace(panneau_, panneau_->rect(), false, 1, 10, false, false,
                                  &ValidationParRetourOuTabulation, touche, valeur, vide, false, false, QString(),
                                  true));
  EXPECT_EQ(valeur, 7);
  EXPECT_FALSE(vide);
  EXPECT_EQ(touche, tvTabulationArriere);
  ASSERT_EQ(messages_.messages->Messages.size(), 1);
  // The recorder joins a leading field, the title and the text with bars, which is why other tests
  // compare only the end of a message or look for a part of it.
  EXPECT_EQ(messages_.messages->Messages[0],
            u"3|Saisie incorrecte|Le nombre saisi doit être compris entre 1 et 10."_qs);
  EXPECT_FALSE(TSingletonGestionSaisies::SurveillanceInstallee());
}

TEST_F(SaisieEnPlace, EntierIndefiniVideOuForce) {
  using Etape = std::function<void(QLineEdit*)>;
  struct Cas {
    const char* nom;
    bool indefini;
    bool videAutorise;
    bool videAvant;
    Etape etape;
    bool resultat;
    int32_t valeur;
    bool vide;
    int messages;
  };
  // An undefined value shows "XXX" in place of the number, and an empty one shows nothing.
  // Validating the empty field where it is allowed gives 0 with the empty flag set, although the
  // value was 3 before the input.
  const std::vector<Cas> cas = {
      // Still showing the undefined text when validated: abandoned.
      {"indéfini validé", true, false, false,
       [](QLineEdit* c) {
         EXPECT_EQ(c->text(), u"XXX"_qs);
         ToucheSaisieEnPlace(c, Qt::Key_Return);
       },
       false, 3, false, 0},
      {"indéfini remplacé", true, false, false,
       [](QLineEdit* c) {
         c->selectAll();
         Taper(c, u"4"_qs);
         ToucheSaisieEnPlace(c, Qt::Key_Return);
       },
       true, 4, false, 0},
      {"vide permis", false, true, true,
       [](QLineEdit* c) {
         EXPECT_EQ(c->text(), QString());
         ToucheSaisieEnPlace(c, Qt::Key_Return);
       },
       true, 0, true, 0},
      // Out of range and ended by other code: dropped without a message.
      {"hors bornes, sortie forcée", false, false, false,
       [](QLineEdit* c) {
         c->selectAll();
         Taper(c, u"99"_qs);
         // 99 is outside the range of 0 to 10. With Return the input would stay open for a
         // correction; code that forces the end cannot wait for one, so the input is abandoned.
         TSingletonGestionSaisies::SortirSiEnSaisie(false);
       },
       false, 3, false, 0},
      {"inchangé, clic ailleurs", false, false, false,
       [](QLineEdit*) { TSingletonGestionSaisies::SetEtatSaisie(esValidationParClickAilleurs); }, false, 3, false, 0},
  };
  for (const Cas& c : cas) {
    messages_.messages->Messages.clear();
    Scenario scenario({c.etape});
    int32_t valeur = 3;
    bool vide = c.videAvant;
    TypeToucheDeValidation touche = tvAucune;
    EXPECT_EQ(SaisieEntierEnPlace(panneau_, panneau_->rect(), false, 0, 10, true, false, nullptr, touche, valeur, vide,
                                  c.videAutorise, c.indefini, QString(), true),
              c.resultat)
        << c.nom;
    EXPECT_EQ(valeur, c.valeur) << c.nom;
    // The empty flag is an output only on success; an abandoned input leaves the caller's flag as
    // it was, like the value.
    EXPECT_EQ(vide, c.resultat ? c.vide : c.videAvant) << c.nom;
    EXPECT_EQ(messages_.messages->Messages.size(), c.messages) << c.nom;
  }
}

TEST_F(SaisieEnPlace, PortEnModeNombre) {
  struct Cas {
    const char* nom;
    QString tape;
    TypePortsTCP interdits;
    bool resultat;
    uint16_t port;
    QString message;  // its end; empty: none
  };
  const std::vector<Cas> cas = {
      {"accepté", u"8081"_qs, {}, true, 8081, QString()},
      {"réservé, averti", u"443"_qs, {}, true, 443, u"443"_qs},
      // The number typed stays in the port; the result says no.
      {"interdit", u"5000"_qs, {5000}, false, 5000, u"Le port 5000 n'est pas autorisé dans ce contexte"_qs},
  };
  for (const Cas& c : cas) {
    messages_.messages->Messages.clear();
    Scenario scenario({[&](QLineEdit* champ) {
      EXPECT_EQ(champ->text(), u"1234"_qs);
      // The whole text must be selected at the start, since the next line types without clearing
      // the field: otherwise "8081" would be added to "1234".
      EXPECT_EQ(champ->selectedText(), u"1234"_qs);
      Taper(champ, c.tape);
      ToucheSaisieEnPlace(champ, Qt::Key_Tab);
    }});
    uint16_t port = 1234;
    TypeToucheDeValidation touche = tvAucune;
    EXPECT_EQ(SaisirPortTCPAvecValidation(port, panneau_, panneau_->rect(), touche, false, false, true, nullptr, false,
                                          c.interdits),
              c.resultat)
        << c.nom;
    EXPECT_EQ(port, c.port) << c.nom;
    EXPECT_EQ(touche, tvTabulationAvant) << c.nom;
    ASSERT_EQ(messages_.messages->Messages.size(), c.message.isEmpty() ? 0 : 1) << c.nom;
    if (!c.message.isEmpty()) {
      // The record also holds the title, so only a part of it is compared.
      EXPECT_TRUE(messages_.messages->Messages[0].contains(c.message)) << c.nom;
    }
  }
}

// A list as the in-place inputs see it: cells of 60 x 20 over its zone.
class TListeEssai : public QWidget, public ISaisieDansListe {
 public:
  // FZone is a child of the list and is deleted with it. At 240 x 100 it holds four columns and
  // five rows of cells.
  explicit TListeEssai(QWidget* parent) : QWidget(parent), FZone(new QWidget(this)) {
    FZone->setGeometry(0, 0, 240, 100);
  }
  QWidget* ZoneSaisie() override { return FZone; }
  QRect RectangleCellule(int32_t colonne, int32_t ligne) override { return {colonne * 60, ligne * 20, 60, 20}; }
  // The cell is found from the rectangle's centre, so a slightly shifted rectangle snaps to the
  // cell it mostly covers. For (60, 20, 60, 20) the centre is (89, 29), and 89 / 60 = 1 with 29 /
  // 20 = 1 gives column 1, row 1. The test on the zone comes first because integer division of a
  // negative coordinate would round towards zero and pick the first cell.
  QRect AjusterRectSurCellule(const QRect& rectangle) override {
    const QPoint centre = rectangle.center();
    if (!FZone->rect().contains(centre)) return rectangle;
    return RectangleCellule(centre.x() / 60, centre.y() / 20);
  }
  int32_t TaillePoliceGrille() override { return 11; }
  bool EstEditable() override { return true; }
  bool EnSaisieLigne() override { return SaisieLigne; }

  // Switched by the test between the input of a whole row and that of a single cell, which differ
  // in their validator and in their treatment of unchanged text.
  bool SaisieLigne = false;

 private:
  QWidget* FZone;
};

TEST_F(SaisieEnPlace, SaisieDansUneCelluleDeListe) {
  auto* liste = new TListeEssai(&fiche_);
  liste->setGeometry(0, 0, 240, 100);
  liste->show();
  // The list is placed by hand over the panel that the window's layout manages, so it is brought
  // to the front.
  liste->raise();
  using Etape = std::function<void(QLineEdit*)>;
  struct Cas {
    const char* nom;
    bool saisieLigne;
    Etape etape;
    bool resultat;
    QString texte;
    TypeToucheDeValidation touche;
  };
  // Right validates only with the caret at the end, hence end(false) first. The checks before it
  // show that the field covers exactly cell (1, 1) and takes the list's font size.
  const Etape droiteALaFin = [](QLineEdit* c) {
    EXPECT_EQ(c->geometry(), QRect(60, 20, 60, 20));
    EXPECT_EQ(c->font().pointSize(), 11);
    c->end(false);
    ToucheSaisieEnPlace(c, Qt::Key_Right);
  };
  // One action, two outcomes: in a row's input the unchanged text counts as validated, in a single
  // cell it is abandoned.
  const Etape forcee = [](QLineEdit*) { TSingletonGestionSaisies::SortirSiEnSaisie(false); };
  const std::vector<Cas> cas = {
      // The row's input: Right at the end validates, reported as Return; an
      // unchanged text counts as validated.
      {"ligne, Droite", true, droiteALaFin, true, u"Nom"_qs, tvRetour},
      {"ligne, sortie forcée", true, forcee, true, u"Nom"_qs, tvAucune},
      // A single cell: the caller's validator; unchanged is abandoned.
      {"cellule, Droite", false,
       [](QLineEdit* c) {
         c->end(false);
         ToucheSaisieEnPlace(c, Qt::Key_Right);
         EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esInit);
         ToucheSaisieEnPlace(c, Qt::Key_Escape);
       },
       false, u"Nom"_qs, tvAucune},
      {"cellule, sortie forcée", false, forcee, false, u"Nom"_qs, tvAucune},
  };
  for (const Cas& c : cas) {
    liste->SaisieLigne = c.saisieLigne;
    Scenario scenario({c.etape});
    QString texte = u"Nom"_qs;
    TypeToucheDeValidation touche = tvAucune;
    EXPECT_EQ(SaisirTexteDansListe(liste, 1, 1, 20, false, false, nullptr, touche, texte), c.resultat) << c.nom;
    EXPECT_EQ(texte, c.texte) << c.nom;
    // Compared for abandoned inputs too: there the key stays at tvAucune.
    EXPECT_EQ(touche, c.touche) << c.nom;
  }
  // A port in the row's input: Tab validates, reported as Return.
  liste->SaisieLigne = true;
  Scenario scenario({[](QLineEdit* c) {
    // Column 2, row 0 of cells 60 x 20 starts at (120, 0).
    EXPECT_EQ(c->geometry(), QRect(120, 0, 60, 20));
    Taper(c, u"8080"_qs);
    ToucheSaisieEnPlace(c, Qt::Key_Tab);
  }});
  uint16_t port = 0;
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_TRUE(SaisirPortTCPDansListe(port, liste, 2, 0, touche, true, false, true, true, {}));
  EXPECT_EQ(port, 8080);
  EXPECT_EQ(touche, tvRetour);
}

TEST_F(SaisieEnPlace, DureeSurControle) {
  Scenario scenario({[](QLineEdit* c) {
                       c->setText(u"24"_qs);
                       ToucheSaisieEnPlace(c, Qt::Key_Return);
                     },
                     [](QLineEdit* c) {
                       c->setText(u"8h30"_qs);
                       ToucheSaisieEnPlace(c, Qt::Key_Tab, Qt::ShiftModifier);
                     }});
  TypeDuree heure = 0;
  QString texte;
  TypeToucheDeValidation touche = tvAucune;
  // A null validator does not mean the same as for a text: here Shift+Tab validates as well, and
  // is reported as the backward tab.
  EXPECT_TRUE(SaisirDureeSurControle(panneau_, false, nullptr, touche, heure, texte));
  EXPECT_EQ(qRound(heure * 1440), 510);
  EXPECT_EQ(touche, tvTabulationArriere);
  // The text handed back is rebuilt from the value, so "8h30" returns with two digits for the
  // hour.
  EXPECT_EQ(texte, u"08h30"_qs);
  ASSERT_EQ(messages_.messages->Messages.size(), 1);
  EXPECT_TRUE(messages_.messages->Messages[0].contains(u"L'heure doit être comprise entre"_qs));
}

TEST_F(SaisieEnPlace, HeureRefuseeCorrigeeEtValidee) {
  Scenario scenario({[](QLineEdit* c) {
                       EXPECT_EQ(c->text(), u"08h30"_qs);
                       // A time is not right-aligned, unlike the whole numbers and the durations.
                       EXPECT_EQ(c->alignment() & Qt::AlignRight, 0);
                       c->setText(u"24"_qs);
                       ToucheSaisieEnPlace(c, Qt::Key_Return);
                     },
                     [](QLineEdit* c) {
                       // Refused: the first text is back, all selected.
                       EXPECT_EQ(c->text(), u"08h30"_qs);
                       EXPECT_EQ(c->selectedText(), u"08h30"_qs);
                       // A lone number is read as hours: "12" gives 720 minutes and comes back as
                       // "12h00".
                       c->setText(u"12"_qs);
                       ToucheSaisieEnPlace(c, Qt::Key_Return);
                     }});
  TypeDuree heure = 8.5 / 24;
  QString texte;
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_TRUE(SaisieHeureEnPlace(panneau_, panneau_->rect(), false, nullptr, touche, heure, texte));
  EXPECT_EQ(qRound(heure * 1440), 720);
  EXPECT_EQ(texte, u"12h00"_qs);
  EXPECT_EQ(touche, tvRetour);
  ASSERT_EQ(messages_.messages->Messages.size(), 1);
  EXPECT_TRUE(messages_.messages->Messages[0].contains(u"L'heure doit être comprise entre 0h00 et 24h00"_qs));
}

TEST_F(SaisieEnPlace, DureeAbandonneeOuVide) {
  struct Cas {
    const char* nom;
    TypeOptionsSaisieDuree options;
    std::function<void(QLineEdit*)> action;
    bool resultat;
    // The expected value is kept as bits because the undefined duration is a NaN, which is not
    // equal even to itself; comparing doubles would fail on a correct result.
    uint64_t bits;
    int messages;
  };
  const auto vider = [](QLineEdit* c) {
    c->clear();
    ToucheSaisieEnPlace(c, Qt::Key_Tab);
  };
  const auto echap = [](QLineEdit* c) { ToucheSaisieEnPlace(c, Qt::Key_Escape); };
  const std::vector<Cas> cas = {
      // Escape gives the value back reset: callers use it only on true.
      {"Échap", 0, echap, false, 0, 0},
      {"Échap, indéfini permis", OptionSaisieDuree(SD_AutoriserValeurIndefinie), echap, false, kBitsDureeIndefinie, 0},
      {"vide permis", OptionSaisieDuree(SD_AutoriserValeurVide), vider, true, 0, 0},
      {"vide indéfini", OptionSaisieDuree(SD_AutoriserValeurIndefinie), vider, true, kBitsDureeIndefinie, 0},
      // A forced end with an invalid text abandons without a message.
      {"sortie forcée invalide", 0,
       [](QLineEdit* c) {
         // 75 minutes is badly formed, since minutes stop at 59.
         c->setText(u"8h75"_qs);
         TSingletonGestionSaisies::SortirSiEnSaisie(false);
       },
       false, 0, 0},
  };
  for (const Cas& c : cas) {
    messages_.messages->Messages.clear();
    Scenario scenario({c.action});
    // Two hours at the start makes the reset visible: an abandoned duration does not keep its
    // value, unlike a text or a whole number, and becomes 0 or undefined depending on the options.
    TypeDuree duree = 2.0 / 24;
    TypeToucheDeValidation touche = tvAucune;
    EXPECT_EQ(SaisieDureeEnPlace(panneau_, panneau_->rect(), 0, 1, 0, touche, duree, c.options), c.resultat) << c.nom;
    EXPECT_EQ(std::bit_cast<uint64_t>(duree), c.bits) << c.nom;
    EXPECT_EQ(messages_.messages->Messages.size(), c.messages) << c.nom;
  }
}

TEST_F(SaisieEnPlace, DureeEnCentiemesEtEnPas) {
  struct Cas {
    const char* nom;
    TypeOptionsSaisieDuree options;
    TypeDuree sequence;
    QString initial;
    QString tape;
    TypeDuree attendue;
  };
  // The value is 2 hours in all cases, shown in the unit of the options: "2,00" hours, or 2 / 0.5
  // = "4,00" steps. Typing "3" steps gives 3 * 0.5 = 1.5 hours. With both options the display is
  // in steps, but the number typed is read as hours, and "1x,5h" is filtered to "1,5". Without
  // options "90" means 90 hours, which fits in the maximum of ten days.
  const std::vector<Cas> cas = {
      {"centièmes", OptionSaisieDuree(SD_EnCentieme), 0, u"2,00"_qs, u"1.5"_qs, 1.5 / 24},
      {"pas", OptionSaisieDuree(SD_EnSequence), 0.5 / 24, u"4,00"_qs, u"3"_qs, 1.5 / 24},
      // Both options: the characters are filtered, the number is hours.
      {"filtrés",
       static_cast<TypeOptionsSaisieDuree>(OptionSaisieDuree(SD_EnCentieme) | OptionSaisieDuree(SD_EnSequence)),
       0.5 / 24, u"4,00"_qs, u"1x,5h"_qs, 1.5 / 24},
      {"minutes", 0, 0, u"2h00"_qs, u"90"_qs, 90.0 / 24},
  };
  for (const Cas& c : cas) {
    Scenario scenario({[&](QLineEdit* champ) {
      EXPECT_EQ(champ->text(), c.initial) << c.nom;
      EXPECT_NE(champ->alignment() & Qt::AlignRight, 0) << c.nom;
      champ->clear();
      Taper(champ, c.tape);
      ToucheSaisieEnPlace(champ, Qt::Key_Return);
    }});
    TypeDuree duree = 2.0 / 24;
    TypeToucheDeValidation touche = tvAucune;
    EXPECT_TRUE(SaisieDureeEnPlace(panneau_, panneau_->rect(), 0, 10, c.sequence, touche, duree, c.options)) << c.nom;
    EXPECT_DOUBLE_EQ(duree, c.attendue) << c.nom;
  }
  EXPECT_TRUE(messages_.messages->Messages.isEmpty());
}

TEST(ChampsSaisieDuree, MessagesSelonOptions) {
  const TChampsSaisieDuree heure(0, 1, 0, OptionSaisieDuree(SD_TraitementHeure));
  EXPECT_EQ(heure.MessageErreur(TSaisieHoraire::esFormatInvalide), u"La valeur saisie n'a pas le format attendu"_qs);
  EXPECT_TRUE(heure.MessageErreur(TSaisieHoraire::esAucune).isEmpty());
  EXPECT_EQ(TChampsSaisieDuree(0, 2, 0, 0).MessageErreur(TSaisieHoraire::esDureeHorsLimite),
            u"La durée doit être comprise entre 0h00 et 48h00."_qs);
  EXPECT_EQ(
      TChampsSaisieDuree(0, 1, 0, OptionSaisieDuree(SD_EnCentieme)).MessageErreur(TSaisieHoraire::esDureeHorsLimite),
      u"La durée doit être comprise entre 0,00 et 24,00."_qs);
  // The bounds in the message use the unit being typed: one day in steps of half an hour is 48
  // steps, shown as "48,00", where hundredths of an hour would show "24,00".
  EXPECT_EQ(TChampsSaisieDuree(0, 1, 0.5 / 24, OptionSaisieDuree(SD_EnSequence))
                .MessageErreur(TSaisieHoraire::esDureeHorsLimite),
            u"La durée doit être comprise entre 0,00 et 48,00."_qs);
}

TEST(ControlesSkin, ChangerCocheSansClicEtMemo) {
  TOvCheckBox coche;
  TOvRadioButton radio;
  int clics = 0;
  coche.SurClic = [&] { ++clics; };
  radio.SurClic = [&] { ++clics; };
  coche.SetChecked(true);
  EXPECT_EQ(clics, 1);
  // The state changes and the handler stays quiet, so code can bring a control up to date without
  // setting off what a click would do.
  ChangerCocheSansClic(&coche, false);
  ChangerCocheSansClic(&radio, true);
  EXPECT_EQ(clics, 1);
  EXPECT_FALSE(coche.Checked());
  EXPECT_TRUE(radio.Checked());
  // The handler still works after a silent change: this real change to checked counts again.
  coche.SetChecked(true);
  EXPECT_EQ(clics, 2);
}

TEST(ControlesSkin, BoutonsGroupeACocherEtPanneau) {
  QDialog dialogue;
  auto* valider = new TOvButton(&dialogue);
  valider->SetModalResult(kResultatOk);
  auto* annuler = new TOvButton(&dialogue);
  annuler->SetCancel(true);
  annuler->SetModalResult(kResultatAnnuler);
  dialogue.show();
  // The button's modal result becomes the dialog's result. The dialog is shown without a nested
  // loop, so the result can be read as soon as click() returns.
  valider->click();
  EXPECT_EQ(dialogue.result(), kResultatOk);
  dialogue.show();
  dialogue.activateWindow();
  // Escape is sent to the dialog, not to a button, and must give the modal result of the button
  // marked with SetCancel.
  ToucheSaisieEnPlace(&dialogue, Qt::Key_Escape);
  EXPECT_EQ(dialogue.result(), kResultatAnnuler);

  TOvCheckBoxGroupBox groupe;
  int clics = 0;
  groupe.SetOnCBClick([&] { ++clics; });
  groupe.SetCaption(u"Proxy"_qs);
  groupe.SetCBChecked(false);
  EXPECT_FALSE(groupe.CBChecked());
  EXPECT_EQ(clics, 0) << "only the user's click";

  TOvPanelEdit panneau;
  panneau.resize(120, 24);
  int ouvertures = 0;
  panneau.SurClic = [&] { ++ouvertures; };
  // The space bar works as a click on the panel, which lets an edit be opened from the keyboard.
  ToucheSaisieEnPlace(&panneau, Qt::Key_Space);
  EXPECT_EQ(ouvertures, 1);
  EXPECT_TRUE(panneau.rect().contains(panneau.RectangleTexte(IControleFacadeEdition::kGenreHeure)));

  TOvEdit edition;
  // The limit is set before the text, and it also cuts a text set by code: "abcdef" is reduced to
  // "abc".
  edition.SetMaxLength(3);
  edition.SetText(u"abcdef"_qs);
  EXPECT_EQ(edition.Text(), u"abc"_qs);
  EXPECT_EQ(edition.MaxLength(), 3);
}

}  // namespace
}  // namespace orvane
