#include "ui/forms/dialogues/gestion_message_simple_skin.h"

#include "ui/drawing/aides_affichage.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/forms/dialogues/boites_message.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/dialogues/messages_avec_delai.h"
#include "ui/forms/dialogues/messages_ncheckbox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace orvane {

namespace {

bool gBoitesHorsEcran = false;

// Offscreen: the message on the standard error, and the default answer.
int32_t EcrireSansEcran(const QString& texte, const QString& titre, TypeMessageSimple type) {
  QTextStream erreur(stderr);
  if (!titre.isEmpty()) erreur << titre << u" : "_qs;
  erreur << texte << Qt::endl;
  return TGestionMessageSimpleSkin::ReponseParDefaut(type);
}

// A content control goes back to its parent with its alignment and
// visibility, whatever happened to the box that showed it.
class TRestitutionContenu {
 public:
  explicit TRestitutionContenu(QWidget* controle)
      : FControle(controle),
        FParent(controle->parentWidget()),
        FAlign(Align(controle)),
        FVisible(controle->isVisibleTo(controle->parentWidget())) {}
  void Restituer() const {
    if (!FControle) return;
    FControle->setParent(FParent);
    SetAlign(FControle, FAlign);
    FControle->setVisible(FVisible);
  }

 private:
  QPointer<QWidget> FControle;
  QPointer<QWidget> FParent;
  TAlign FAlign;
  bool FVisible;
};

// A box shown without waiting: a queued box frees itself once shown and
// closed; a box shown at once is done when Afficher returns, and goes at the
// next turn of the loop.
int32_t AfficherSansAttendre(TOvCustomBoiteDeDialogue* boite) {
  const QPointer<TOvCustomBoiteDeDialogue> garde(boite);
  boite->Afficher(false);
  if (!garde) return 0;
  const int32_t resultat = garde->ResultatModalBouton();
  if (!garde->testAttribute(Qt::WA_DeleteOnClose)) garde->deleteLater();
  return resultat;
}

// Shows a box built around a content control, and gives the control back.
int32_t AfficherAvecContenu(QWidget* contenu, const QString& titre, TypeMessageSimple type, TOvBDBoutons boutons,
                            bool attendre) {
  const auto restitution = std::make_shared<TRestitutionContenu>(contenu);
  QWidget* proprietaire = FicheParentePourDialogue();
  std::unique_ptr<TOvCustomBoiteDeDialogue> boite;
  try {
    switch (BoiteDeMessage(type, true)) {
      case tbmInformation: boite = std::make_unique<TOvInformation>(proprietaire, contenu); break;
      case tbmConfirmation: boite = std::make_unique<TOvConfirmation>(proprietaire, boutons, contenu); break;
      case tbmFiche: boite = std::make_unique<TOvMrFiche>(proprietaire, titre, contenu); break;
      default: boite = std::make_unique<TOvBoiteDeDialogueGenerale>(proprietaire, boutons, titre, contenu); break;
    }
    if (attendre) {
      boite->Afficher(true);
      const int32_t resultat = boite->ResultatModalBouton();
      boite.reset();
      restitution->Restituer();
      return resultat;
    }
    // A box that lives on gives the control back when it goes.
    QObject::connect(boite.get(), &QObject::destroyed, contenu, [restitution] { restitution->Restituer(); });
    return AfficherSansAttendre(boite.release());
  } catch (...) {
    boite.reset();
    restitution->Restituer();
    throw;
  }
}

// Modality 0 keeps the kind's way (information queued, the others at
// once); 1 shows the box at once; 2 queues it.
void AppliquerModalite(TOvCustomBoiteDeDialogue* boite, uint8_t modalite) {
  if (modalite == 0) return;
  if (auto* empilable = dynamic_cast<IGestionEmpilable*>(boite)) empilable->SetNonModal(modalite == 2);
}

// Shows a box without content; freed when waited for, else it lives on (a
// queued box frees itself when closed).
int32_t AfficherBoite(std::unique_ptr<TOvCustomBoiteDeDialogue> boite, bool attendre) {
  if (attendre) {
    boite->Afficher(true);
    return boite->ResultatModalBouton();
  }
  return AfficherSansAttendre(boite.release());
}

}  // namespace

TOvBDBoutons BoutonsDialogueDeMessage(TypeBoutonsMessage boutons) {
  TOvBDBoutons resultat = 0;
  if (boutons & (1u << 0)) resultat |= BD(OvBYes);
  if (boutons & (1u << 1)) resultat |= BD(OvBNo);
  if (boutons & (1u << 2)) resultat |= BD(OvBCancel);
  if (boutons & (1u << 3)) resultat |= boutons == 12 ? BD(OvBOK) : BD(OvBFermer);
  if (boutons & (1u << 4)) resultat |= BD(OvBRetry);
  if (boutons & (1u << 6)) resultat |= BD(OvBYesToAll);
  if (boutons & (1u << 7)) resultat |= BD(OvBNoToAll);
  return resultat;
}

TypeBoiteMessage BoiteDeMessage(TypeMessageSimple type, bool avecContenu) {
  switch (type) {
    case tmsInformation:
    case tmsMessage: return avecContenu ? tbmInformation : tbmInformationNCheckBox;
    case tmsConfirmation: return avecContenu ? tbmConfirmation : tbmConfirmationNCheckBox;
    case tmsFiche: return avecContenu ? tbmFiche : tbmSkinBoiteDeDialogueNCheckBox;
    default: return avecContenu ? tbmGenerale : tbmSkinBoiteDeDialogueNCheckBox;
  }
}

int32_t LargeurAjusteeMessage(const QString& texte, const QString& titre, const QFont& police) {
  QString lignes = texte;
  lignes.replace(u"\r\n"_qs, u"\n"_qs);
  lignes.replace(u'\r', u'\n');
  int32_t largeur = 300;
  for (const QString& ligne : lignes.split(u'\n'))
    largeur = std::max(largeur, TOvRetaillageObjet::LargeurTexteSelonPolice(police, ligne) + 30);
  QFont gras(police);
  gras.setBold(true);
  return std::max(largeur, TOvRetaillageObjet::LargeurTexteSelonPolice(gras, titre) + 30);
}

TGestionMessageSimpleSkin::TGestionMessageSimpleSkin(int32_t parametre)
    : TObjetInterfacable(true), FParametre(parametre) {}

bool TGestionMessageSimpleSkin::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionMessageSimple>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

int32_t TGestionMessageSimpleSkin::ReponseParDefaut(TypeMessageSimple type) {
  return type == tmsMessage || type == tmsFiche ? kResultatOk : kResultatOui;
}

bool TGestionMessageSimpleSkin::SansEcran() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
  return !gBoitesHorsEcran && QGuiApplication::platformName() == u"offscreen"_qs;
}

void TGestionMessageSimpleSkin::AutoriserBoitesHorsEcran(bool autoriser) { gBoitesHorsEcran = autoriser; }

TOvCustomBoiteDeDialogue* TGestionMessageSimpleSkin::CreerBoite(const QString& texte, const QString& titre,
                                                                TypeMessageSimple type, TypeBoutonsMessage boutons,
                                                                uint8_t modalite, uint8_t options, bool avecDelai,
                                                                bool ajusterLargeur) {
  QWidget* proprietaire = FicheParentePourDialogue();
  const TOvBDBoutons dialogue = BoutonsDialogueDeMessage(boutons);
  std::unique_ptr<TOvCustomBoiteDeDialogue> boite;
  switch (BoiteDeMessage(type, false)) {
    case tbmInformationNCheckBox:
      boite.reset(avecDelai ? new TOvInformationNCheckBoxAvecDelai(proprietaire)
                            : new TOvInformationNCheckBox(proprietaire));
      break;
    case tbmConfirmationNCheckBox:
      boite.reset(avecDelai ? new TOvConfirmationNCheckBoxAvecDelai(proprietaire, dialogue)
                            : new TOvConfirmationNCheckBox(proprietaire, dialogue));
      break;
    default:
      boite.reset(avecDelai ? new TOvSkinBoiteDeDialogueNCheckBoxAvecDelai(proprietaire, dialogue, titre)
                            : new TOvSkinBoiteDeDialogueNCheckBox(proprietaire, dialogue, titre));
      break;
  }
  AppliquerModalite(boite.get(), modalite);
  auto* corps = dynamic_cast<INCheckBoxable*>(boite.get());
  if (ajusterLargeur) {
    TPolice police;
    AppliquerPoliceMessage(&police);
    const int32_t largeur = LargeurAjusteeMessage(texte, titre, police.Police);
    boite->SetTailleContenu(largeur, boite->height());
  }
  // The general box shows its title as its caption already.
  if (type == tmsInformation || type == tmsConfirmation || type == tmsMessage) corps->SetTitreMessage(titre);
  if (options & kOptionMessageHTML) corps->SetDisplayHTML(true);
  corps->SetTexteMessage(texte);
  return boite.release();
}

int32_t TGestionMessageSimpleSkin::MessageSimple(bool afficher, const QString& texte, const QString& titre,
                                                 TypeMessageSimple type, TypeBoutonsMessage boutons, QObject* contenu,
                                                 bool ajusterLargeur, bool attendre, uint8_t modalite,
                                                 uint8_t options) {
  if (!afficher) return ReponseParDefaut(type);
  if (SansEcran()) return EcrireSansEcran(texte, titre, type);
  if (auto* controle = qobject_cast<QWidget*>(contenu))
    return AfficherAvecContenu(controle, titre, type, BoutonsDialogueDeMessage(boutons), attendre);
  return AfficherBoite(std::unique_ptr<TOvCustomBoiteDeDialogue>(
                           CreerBoite(texte, titre, type, boutons, modalite, options, false, ajusterLargeur)),
                       attendre);
}

int32_t TGestionMessageSimpleSkin::MessageAvecDelai(const QString& texte, const QString& titre, int32_t delai,
                                                    TypeMessageSimple type, TypeBoutonsMessage boutons, bool attendre,
                                                    uint8_t modalite, uint8_t options) {
  if (SansEcran()) return EcrireSansEcran(texte, titre, type);
  std::unique_ptr<TOvCustomBoiteDeDialogue> boite(CreerBoite(texte, titre, type, boutons, modalite, options, true));
  if (delai != 0)
    if (auto* d = dynamic_cast<IDelai*>(boite.get())) d->SetDelai(delai);
  return AfficherBoite(std::move(boite), attendre);
}

}  // namespace orvane
