#include "ui/controls/saisie_en_place.h"

#include "application/message_simple.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/controls/saisie_duree.h"
#include "ui/controls/saisie_port_tcp.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace orvane {
namespace {

using test::TMessagesEnregistres;

// The messages shown while the fixture lives.
class MessagesInstalles {
 public:
  MessagesInstalles() {
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(messages.get())));
  }
  ~MessagesInstalles() {
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().SupprimerExtension(IPileGestionMessageSimple::IID);
  }
  IPtr<TMessagesEnregistres> messages = Creer<TMessagesEnregistres>();
};

void Touche(QWidget* cible, int touche, Qt::KeyboardModifiers modificateurs = Qt::NoModifier,
            const QString& texte = {}) {
  QKeyEvent appui(QEvent::KeyPress, touche, modificateurs, texte);
  QApplication::sendEvent(cible, &appui);
}

void Taper(QWidget* cible, const QString& texte) {
  for (const QChar c : texte) Touche(cible, 0, Qt::NoModifier, QString(c));
}

// Runs the steps, one per turn of the input's loop, on the field in progress.
class Scenario {
 public:
  explicit Scenario(std::vector<std::function<void(QLineEdit*)>> etapes) : etapes_(std::move(etapes)) {
    minuterie_.setInterval(1);
    QObject::connect(&minuterie_, &QTimer::timeout, [this] {
      QLineEdit* champ = ChampSaisieEnCours();
      if (!champ) {
        if (++attente_ > 5000) TSingletonGestionSaisies::SortirSiEnSaisie(true);
        return;
      }
      if (suivante_ < etapes_.size()) etapes_[suivante_++](champ);
    });
    minuterie_.start();
  }

 private:
  std::vector<std::function<void(QLineEdit*)>> etapes_;
  size_t suivante_ = 0;
  int attente_ = 0;
  QTimer minuterie_;
};

class SaisieEnPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* colonne = new QVBoxLayout(&fiche_);
    panneau_ = new TOvPanelEdit(&fiche_);
    panneau_->SetText(u"Dupont"_qs);
    colonne->addWidget(panneau_);
    fiche_.resize(300, 100);
    fiche_.show();
    fiche_.activateWindow();
  }
  void TearDown() override { TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr); }

  QWidget fiche_;
  TOvPanelEdit* panneau_ = nullptr;
  MessagesInstalles messages_;
};

TEST(ValiderTouche, ToucheEtConditions) {
  struct Cas {
    const char* nom;
    int touche;
    Qt::KeyboardModifiers modificateurs;
    bool debut;
    bool fin;
    bool valide;
    TypeToucheDeValidation attendue;
  };
  const std::vector<Cas> cas = {
      {"Retour", Qt::Key_Return, Qt::NoModifier, false, false, true, tvRetour},
      {"Maj+Retour", Qt::Key_Return, Qt::ShiftModifier, false, false, false, tvAucune},
      {"Tab", Qt::Key_Tab, Qt::NoModifier, false, false, true, tvTabulationAvant},
      {"Maj+Tab", Qt::Key_Tab, Qt::ShiftModifier, false, false, true, tvTabulationArriere},
      {"Gauche au milieu", Qt::Key_Left, Qt::NoModifier, false, false, false, tvAucune},
      {"Gauche au début", Qt::Key_Left, Qt::NoModifier, true, false, true, tvFlecheGauche},
      {"Ctrl+Gauche", Qt::Key_Left, Qt::ControlModifier, false, false, true, tvFlecheGauche},
      {"Droite à la fin", Qt::Key_Right, Qt::NoModifier, false, true, true, tvFlecheDroite},
      {"Début sans Ctrl", Qt::Key_Home, Qt::NoModifier, true, true, false, tvAucune},
      {"Ctrl+Fin", Qt::Key_End, Qt::ControlModifier, false, false, true, tvFin},
      {"Maj+Bas", Qt::Key_Down, Qt::ShiftModifier, false, false, false, tvAucune},
      {"lettre", Qt::Key_A, Qt::NoModifier, true, true, false, tvAucune},
  };
  const std::initializer_list<int> toutes = {Qt::Key_Return, Qt::Key_Tab,  Qt::Key_Left, Qt::Key_Right,
                                             Qt::Key_Home,   Qt::Key_End,  Qt::Key_Down, Qt::Key_A};
  for (const Cas& c : cas) {
    TypeToucheDeValidation touche = tvAucune;
    EXPECT_EQ(ValiderTouche(toutes, c.touche, c.modificateurs, c.debut, c.fin, touche), c.valide) << c.nom;
    EXPECT_EQ(touche, c.attendue) << c.nom;
  }
  // A key that the validator does not list never validates; the chained
  // validator reports every validation as Return.
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_FALSE(ValidationParRetour(Qt::Key_Tab, Qt::NoModifier, true, true, touche));
  EXPECT_TRUE(ValidationSaisieEnchainee(Qt::Key_Right, Qt::NoModifier, false, true, touche));
  EXPECT_EQ(touche, tvRetour);
}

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
  EXPECT_TRUE(message.isEmpty());
}

TEST(SaisieHoraire, LectureDesHeures) {
  struct Cas {
    QString texte;
    TSaisieHoraire::TypeErreurSaisieHoraire erreur;
    int minutes;
  };
  const std::vector<Cas> cas = {
      {u"8"_qs, TSaisieHoraire::esAucune, 480},       {u"8h"_qs, TSaisieHoraire::esAucune, 480},
      {u"830"_qs, TSaisieHoraire::esAucune, 510},     {u"0830"_qs, TSaisieHoraire::esAucune, 510},
      {u" 8 h 30 "_qs, TSaisieHoraire::esAucune, 510}, {u"8:30"_qs, TSaisieHoraire::esAucune, 510},
      {u"045"_qs, TSaisieHoraire::esAucune, 45},      {u"23"_qs, TSaisieHoraire::esAucune, 1380},
      {u"24"_qs, TSaisieHoraire::esDureeHorsLimite, 0}, {u"8h60"_qs, TSaisieHoraire::esFormatInvalide, 0},
      {u"8h30x5"_qs, TSaisieHoraire::esFormatInvalide, 0}, {u"x"_qs, TSaisieHoraire::esFormatInvalide, 0},
      {u"99999999"_qs, TSaisieHoraire::esDureeHorsLimite, 0},
  };
  for (const Cas& c : cas) {
    TypeDuree duree = -1;
    const auto erreur = TSaisieHoraire::ValiderSaisie(c.texte, 0, 1, duree);
    EXPECT_EQ(erreur, c.erreur) << c.texte.toStdString();
    if (c.erreur == TSaisieHoraire::esAucune) {
      EXPECT_EQ(qRound(duree * 1440), c.minutes) << c.texte.toStdString();
    }
  }
}

TEST_F(SaisieEnPlace, TexteValideAbandonneOuInchange) {
  struct Cas {
    const char* nom;
    std::function<void(QLineEdit*)> action;
    bool resultat;
    QString texte;
    TypeToucheDeValidation touche;
  };
  const std::vector<Cas> cas = {
      {"Retour", [](QLineEdit* c) { Taper(c, u"x"_qs), Touche(c, Qt::Key_Return); }, true, u"Dupontx"_qs, tvRetour},
      {"Échap", [](QLineEdit* c) { Taper(c, u"x"_qs), Touche(c, Qt::Key_Escape); }, false, u"Dupont"_qs, tvAucune},
      {"sortie forcée", [](QLineEdit* c) { Taper(c, u"y"_qs), TSingletonGestionSaisies::SortirSiEnSaisie(false); },
       true, u"Duponty"_qs, tvAucune},
      // Left unchanged by a forced end: abandoned.
      {"inchangé", [](QLineEdit*) { TSingletonGestionSaisies::SortirSiEnSaisie(false); }, false, u"Dupont"_qs,
       tvAucune},
  };
  for (const Cas& c : cas) {
    Scenario scenario({c.action});
    QString texte = panneau_->Text();
    TypeToucheDeValidation touche = tvTabulationArriere;
    EXPECT_EQ(SaisirTexteSurControle(panneau_, 20, false, false, nullptr, touche, texte), c.resultat) << c.nom;
    EXPECT_EQ(texte, c.texte) << c.nom;
    EXPECT_EQ(touche, c.touche) << c.nom;
    EXPECT_EQ(ChampSaisieEnCours(), nullptr) << c.nom;
    EXPECT_FALSE(TSingletonGestionSaisies::EstEnSaisie()) << c.nom;
  }
}

TEST_F(SaisieEnPlace, UneSecondeSaisieValideLaPremiereSansDemarrer) {
  bool secondeLancee = false;
  bool resultatSeconde = true;
  QString texte = u"Dupont"_qs;
  Scenario scenario({[&](QLineEdit* champ) {
    Taper(champ, u"2"_qs);
    secondeLancee = true;
    QString autre = u"autre"_qs;
    TypeToucheDeValidation touche = tvAucune;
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
                       Touche(c, Qt::Key_Return);  // empty: the input stays open
                     },
                     [](QLineEdit* c) {
                       EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esInit);
                       Taper(c, u"abcdef"_qs);
                       Touche(c, Qt::Key_Return);
                     }});
  QString texte = u"Dupont"_qs;
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_TRUE(SaisirTexteSurControle(panneau_, 4, false, true, nullptr, touche, texte));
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
      EXPECT_EQ(champ->maxLength(), kLongueurSaisiePortTCP);
      EXPECT_EQ(champ->text(), u"1234"_qs);
      champ->clear();
      Taper(champ, c.tape);
      Touche(champ, Qt::Key_Tab);
    }});
    uint16_t port = 1234;
    TypeToucheDeValidation touche = tvAucune;
    EXPECT_EQ(SaisirPortTCPAvecValidation(port, panneau_, panneau_->rect(), touche, true, false, true, nullptr,
                                          false, c.interdits),
              c.resultat)
        << c.nom;
    EXPECT_EQ(port, c.port) << c.nom;
    EXPECT_EQ(touche, tvTabulationAvant) << c.nom;
    EXPECT_EQ(messages_.messages->Messages.size(), c.messages) << c.nom;
  }
}

TEST_F(SaisieEnPlace, PortEnModeNombreRefuseHorsBornesPuisAccepte) {
  Scenario scenario({[](QLineEdit* c) {
                       c->setText(u"70000"_qs);
                       Touche(c, Qt::Key_Return);
                     },
                     [](QLineEdit* c) {
                       // The range message came, the first text is back.
                       EXPECT_EQ(c->text(), u"1234"_qs);
                       c->setText(u"8081"_qs);
                       Touche(c, Qt::Key_Return);
                     }});
  uint16_t port = 1234;
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_TRUE(SaisirPortTCP(port, panneau_, panneau_->rect(), touche, false, false, true));
  EXPECT_EQ(port, 8081);
  ASSERT_EQ(messages_.messages->Messages.size(), 1);
  EXPECT_TRUE(messages_.messages->Messages[0].endsWith(u"compris entre 0 et 65535."_qs));
}

TEST_F(SaisieEnPlace, DureeSurControle) {
  Scenario scenario({[](QLineEdit* c) {
                       c->setText(u"24"_qs);
                       Touche(c, Qt::Key_Return);
                     },
                     [](QLineEdit* c) {
                       c->setText(u"8h30"_qs);
                       Touche(c, Qt::Key_Tab, Qt::ShiftModifier);
                     }});
  TypeDuree heure = 0;
  QString texte;
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_TRUE(SaisirDureeSurControle(panneau_, false, nullptr, touche, heure, texte));
  EXPECT_EQ(qRound(heure * 1440), 510);
  EXPECT_EQ(touche, tvTabulationArriere);
  EXPECT_EQ(texte, u"08h30"_qs);
  ASSERT_EQ(messages_.messages->Messages.size(), 1);
  EXPECT_TRUE(messages_.messages->Messages[0].contains(u"L'heure doit être comprise entre"_qs));
}

TEST(ControlesSkin, ChangerCocheSansClicEtMemo) {
  TOvCheckBox coche;
  TOvRadioButton radio;
  int clics = 0;
  coche.SurClic = [&] { ++clics; };
  radio.SurClic = [&] { ++clics; };
  coche.SetChecked(true);
  EXPECT_EQ(clics, 1);
  ChangerCocheSansClic(&coche, false);
  ChangerCocheSansClic(&radio, true);
  EXPECT_EQ(clics, 1);
  EXPECT_FALSE(coche.Checked());
  EXPECT_TRUE(radio.Checked());
  coche.SetChecked(true);
  EXPECT_EQ(clics, 2);

  TOvSpellRichEdit memo;
  memo.SetMaxLength(5);
  memo.SetText(u"abcdefgh"_qs);
  EXPECT_EQ(memo.Text(), u"abcde"_qs);
}

TEST(ControlesSkin, BoutonsGroupeACocherEtPanneau) {
  QDialog dialogue;
  auto* valider = new TOvButton(&dialogue);
  valider->SetModalResult(kResultatOk);
  auto* annuler = new TOvButton(&dialogue);
  annuler->SetCancel(true);
  annuler->SetModalResult(kResultatAnnuler);
  dialogue.show();
  valider->click();
  EXPECT_EQ(dialogue.result(), kResultatOk);
  dialogue.show();
  dialogue.activateWindow();
  Touche(&dialogue, Qt::Key_Escape);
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
  Touche(&panneau, Qt::Key_Space);
  EXPECT_EQ(ouvertures, 1);
  EXPECT_TRUE(panneau.rect().contains(panneau.RectangleTexte(IControleFacadeEdition::kGenreHeure)));

  TOvEdit edition;
  edition.SetMaxLength(3);
  edition.SetText(u"abcdef"_qs);
  EXPECT_EQ(edition.Text(), u"abc"_qs);
  EXPECT_EQ(edition.MaxLength(), 3);
}

}  // namespace
}  // namespace orvane
