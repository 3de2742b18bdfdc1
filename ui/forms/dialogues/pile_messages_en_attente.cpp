#include "ui/forms/dialogues/pile_messages_en_attente.h"

#include "foundation/systeme/attente_application.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/forms/dialogues/boites_message.h"

namespace orvane {

namespace {

IPtr<TPileMessagesEnAttente>& Pile() {
  static IPtr<TPileMessagesEnAttente> pile;
  return pile;
}

}  // namespace

TPileMessagesEnAttente::TPileMessagesEnAttente() : TServiceOrvaneNonReentrant(true) {}

void TPileMessagesEnAttente::EmpilerMessage(TOvCustomMessage* boite) { FEnAttente.emplace_back(boite); }

TOvCustomMessage* TPileMessagesEnAttente::DepilerMessage() {
  while (!FEnAttente.empty()) {
    QPointer<TOvCustomMessage> boite = FEnAttente.front();
    FEnAttente.pop_front();
    if (boite) return boite;
  }
  return nullptr;
}

bool TPileMessagesEnAttente::AMessagesEnAttente() {
  // A box freed while it waited no longer counts.
  while (!FEnAttente.empty() && !FEnAttente.front()) FEnAttente.pop_front();
  return !FEnAttente.empty();
}

bool TPileMessagesEnAttente::MessageAfficheVisible(TOvCustomMessage*& boite) {
  for (auto it = FAffiches.rbegin(); it != FAffiches.rend(); ++it)
    if (*it && (*it)->isVisible()) {
      boite = *it;
      return true;
    }
  boite = nullptr;
  return false;
}

void TPileMessagesEnAttente::AfficherMaintenant(TOvCustomMessage* boite) {
  if (!boite) return;
  // The box is freed here, later, rather than by its own modal loop, so
  // that its result can still be read once the show has returned.
  const bool liberer = boite->testAttribute(Qt::WA_DeleteOnClose);
  boite->setAttribute(Qt::WA_DeleteOnClose, false);
  FAffiches.emplace_back(boite);
  struct Retrait {
    std::vector<QPointer<TOvCustomMessage>>& affiches;
    ~Retrait() { affiches.pop_back(); }
  } retrait{FAffiches};
  const QPointer<TOvCustomMessage> vivante(boite);
  boite->ShowModal();
  if (liberer && vivante) vivante->deleteLater();
}

void TPileMessagesEnAttente::AfficherMessagesEnAttente() {
  while (TOvCustomMessage* boite = DepilerMessage()) AfficherMaintenant(boite);
}

namespace {

// Reached once no box shown by the stack is visible, or when the application stops.
class TFinMessagesAffiches : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  explicit TFinMessagesAffiches(TPileMessagesEnAttente& pile) : TObjetInterfacable(true), FPile(pile) {}

  bool EstAtteinte(bool arretDemande, bool) override {
    if (arretDemande || ApplicationTerminee()) return true;
    TOvCustomMessage* ouverte = nullptr;
    while (FPile.MessageAfficheVisible(ouverte)) {
      // A box that has its answer but is still on screen is put away.
      if (ouverte->ModalResult() == 0) return false;
      ouverte->hide();
    }
    return true;
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TPileMessagesEnAttente& FPile;
};

}  // namespace

void TPileMessagesEnAttente::AttendreFinMessagesAffiches() {
  const IPtr<TFinMessagesAffiches> condition = Creer<TFinMessagesAffiches>(*this);
  if (condition->EstAtteinte(false, false)) return;
  IPtr<IAttente> attente;
  if (!TSingletonDictionnaireExtensions::TryGetExtension(attente))
    attente = IPtr<IAttente>(Creer<TAttenteApplicationSansFenetre>());
  // Each box shown by the stack wakes the wait when it closes.
  std::vector<QMetaObject::Connection> reveils;
  for (const QPointer<TOvCustomMessage>& boite : FAffiches)
    if (boite)
      reveils.push_back(
          QObject::connect(boite.data(), &QDialog::finished, boite.data(), [attente] { attente->Reveiller(nullptr); }));
  struct Deconnexion {
    std::vector<QMetaObject::Connection>& reveils;
    ~Deconnexion() {
      for (const QMetaObject::Connection& c : reveils) QObject::disconnect(c);
    }
  } deconnexion{reveils};
  attente->Attendre(condition.get(), 0);
}

bool TPileMessagesEnAttente::Traiter() {
  TOvCustomMessage* ouverte = nullptr;
  if (!MessageAfficheVisible(ouverte) && !ApplicationTerminee()) AfficherMessagesEnAttente();
  return true;
}

TPileMessagesEnAttente& PileMessagesEnAttente() {
  IPtr<TPileMessagesEnAttente>& pile = Pile();
  if (!pile) {
    pile = Creer<TPileMessagesEnAttente>();
    TServicesApplication::Ajouter(pile.get(), dsiIdle, psiEnPremier, true);
    TClasseFinalisable::Recenser<TSingletonPileMessagesEnAttente>(cfFinalisationPrecoce);
  }
  return *pile;
}

void TSingletonPileMessagesEnAttente::Finaliser() {
  IPtr<TPileMessagesEnAttente>& pile = Pile();
  if (!pile) return;
  TServicesApplication::Enlever(pile.get());
  pile = nullptr;
}

}  // namespace orvane
