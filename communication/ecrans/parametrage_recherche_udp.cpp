/*
 * Lets the user edit the UDP port and the multicast group of the search in a modal dialog. The
 * fields hold plain text: they are checked when the focus leaves them, with a few exceptions, and
 * both again in Valider; Parametres turns them into values once the dialog has closed with OK. The
 * checks are free functions that hand back their message, and the form decides when to show it and
 * where the focus goes.
 */
#include "communication/ecrans/parametrage_recherche_udp.h"

#include "application/messages/message_simple.h"
#include "foundation/base/format.h"
#include "foundation/network/adresses_winsock.h"
#include "foundation/network/ports_tcp.h"
#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orvane {

// Blank text passes here so that the user can leave an empty field; VerifierChamps refuses it when
// the dialog is validated.
bool VerifierPortRechercheUDP(const QString& texte, QString& message) {
  message.clear();
  if (texte.trimmed().isEmpty()) return true;
  uint16_t port = 0;
  return VerifierPortTCP(texte, true, {}, port, message);
}

// adresse is cleared first, so a refused text leaves it empty. On success only the family and the
// IPv4 address are set; the port is added later, when the search's DefinirParametres builds its
// destinations.
bool VerifierAdresseMulticast(const QString& texte, plateforme::AdresseSocket& adresse, QString& message) {
  message.clear();
  adresse.Effacer();
  uint32_t reseau = 0;
  // Parts with leading zeros ("239.192.000.048") read as decimal.
  if (plateforme::TexteEnAdresseIPv4(NormaliserAdresseIPv4(texte.trimmed()).toStdString(), reseau)) {
    adresse.DefinirFamille(plateforme::kFamilleIPv4);
    adresse.DefinirAdresseIPv4Reseau(reseau);
    return true;
  }
  // The message quotes the text as typed, not its normalised form.
  message = Format(SAdresseIPV4Invalide, {texte});
  return false;
}

QString TexteAdresseMulticast(const plateforme::AdresseSocket& adresse) {
  return QString::fromStdString(plateforme::AdresseIPv4EnTexte(adresse.AdresseIPv4Reseau()));
}

TFicheParametrageRechercheUDP::TFicheParametrageRechercheUDP(QWidget* proprietaire,
                                                             const TypeParametresRechercheUDP& parametres,
                                                             const TypeParametresRechercheUDP& defauts)
    : TOvSkinForm(proprietaire, 1), FDefauts(defauts) {
  setWindowTitle(SParametrageRechercheUDP.Charger());
  auto* disposition = new QVBoxLayout(this);
  auto* champs = new QFormLayout;
  FEditPort = new QLineEdit(this);
  FEditAdresse = new QLineEdit(this);
  FEditAdresse->setMaxLength(15);
  champs->addRow(SLibellePortRecherche.Charger(), FEditPort);
  champs->addRow(SLibelleGroupeMulticast.Charger(), FEditAdresse);
  disposition->addLayout(champs);
  auto* boutons = new QHBoxLayout;
  FBoutonReInitialiser = new QPushButton(SBoutonReInitialiser.Charger(), this);
  FBoutonValider = new QPushButton(SBoutonValider.Charger(), this);
  FBoutonAnnuler = new QPushButton(SBoutonAnnuler.Charger(), this);
  FBoutonValider->setDefault(true);
  boutons->addWidget(FBoutonReInitialiser);
  boutons->addStretch(1);
  boutons->addWidget(FBoutonValider);
  boutons->addWidget(FBoutonAnnuler);
  disposition->addLayout(boutons);

  // Only the texts are reset: the defaults take effect once validated, and cancel still drops
  // them.
  connect(FBoutonReInitialiser, &QPushButton::clicked, this, [this] {
    Afficher(FDefauts);
    FEditPort->setFocus();
  });
  connect(FBoutonValider, &QPushButton::clicked, this, [this] { Valider(); });
  connect(FBoutonAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  FEditPort->installEventFilter(this);
  FEditAdresse->installEventFilter(this);
  Afficher(parametres);
}

void TFicheParametrageRechercheUDP::showEvent(QShowEvent* evenement) {
  TOvSkinForm::showEvent(evenement);
  AlignerGroupeBoutons({FBoutonReInitialiser, FBoutonValider, FBoutonAnnuler});
}

void TFicheParametrageRechercheUDP::Afficher(const TypeParametresRechercheUDP& parametres) {
  FEditPort->setText(PortTCPEnChaine(parametres.PortUDP));
  FEditAdresse->setText(TexteAdresseMulticast(parametres.AdresseMulticast));
}

bool TFicheParametrageRechercheUDP::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() == QEvent::FocusOut) {
    // The focus has already moved: leaving for cancel (or reset) checks nothing.
    QWidget* suivant = QApplication::focusWidget();
    // The checks wait for a zero timer so that the focus change ends first, since each may open a
    // message and give the focus back to its field.
    if (objet == FEditPort && suivant != FBoutonAnnuler) QTimer::singleShot(0, this, [this] { SortiePort(); });
    if (objet == FEditAdresse && suivant != FBoutonAnnuler && suivant != FBoutonReInitialiser)
      QTimer::singleShot(0, this, [this] { SortieAdresse(); });
  }
  return TOvSkinForm::eventFilter(objet, evenement);
}

// The message and the result are tested apart: a message is shown whatever the verdict, and only a
// refused text brings the focus back.
void TFicheParametrageRechercheUDP::SortiePort() {
  QString message;
  const bool valide = VerifierPortRechercheUDP(FEditPort->text(), message);
  if (!message.isEmpty()) AfficherMessage(message);
  if (!valide) FEditPort->setFocus();
}

void TFicheParametrageRechercheUDP::SortieAdresse() {
  plateforme::AdresseSocket adresse;
  QString message;
  if (VerifierAdresseMulticast(FEditAdresse->text(), adresse, message)) return;
  AfficherMessage(message);
  FEditAdresse->setFocus();
}

// champ is set before each check, so on failure it points at the field at fault, which Valider
// relies on to move the focus. The port is checked first: with both fields wrong, only the port is
// reported.
bool TFicheParametrageRechercheUDP::VerifierChamps(QString& message, QLineEdit*& champ) const {
  champ = FEditPort;
  if (FEditPort->text().trimmed().isEmpty()) {
    message = SPortNonRenseigne.Charger();
    return false;
  }
  uint16_t port = 0;
  if (!VerifierPortTCP(FEditPort->text(), true, {}, port, message)) return false;
  champ = FEditAdresse;
  plateforme::AdresseSocket adresse;
  return VerifierAdresseMulticast(FEditAdresse->text(), adresse, message);
}

void TFicheParametrageRechercheUDP::Valider() {
  // Both fields are checked here, whichever way the focus went (Tab to
  // "Réinitialiser" skips the check on leaving): the dialog stays open on
  // an error, which it shows.
  QString message;
  QLineEdit* champ = nullptr;
  if (!VerifierChamps(message, champ)) {
    AfficherMessage(message);
    champ->setFocus();
    return;
  }
  SetModalResult(kResultatOk);
}

// The texts are the only store of the values, so the address is checked and converted again here;
// a refused text raises with the same message the form would show.
TypeParametresRechercheUDP TFicheParametrageRechercheUDP::Parametres() const {
  TypeParametresRechercheUDP p;
  p.PortUDP = ChaineEnPortTCP(FEditPort->text());
  QString message;
  if (!VerifierAdresseMulticast(FEditAdresse->text(), p.AdresseMulticast, message)) throw Exception(message);
  return p;
}

// parametres is written only after OK, so cancel leaves it as it was. The form is still alive
// after its modal loop, which is why its fields can be read here.
bool ParametrerRechercheUDP(TypeParametresRechercheUDP& parametres, const TypeParametresRechercheUDP& defauts) {
  TFicheParametrageRechercheUDP fiche(FicheParentePourDialogue(), parametres, defauts);
  if (fiche.ExecuterModal() != kResultatOk) return false;
  parametres = fiche.Parametres();
  return true;
}

}  // namespace orvane
