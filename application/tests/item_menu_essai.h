// A menu item of the tests: a name, an enabled flag, a click handler that
// may be absent, sub-items, and a QObject that stands for it as a sender.
//
//   IPtr<TItemMenuEssai> ouvrir = Creer<TItemMenuEssai>(u"Ouvrir"_qs);
//   ouvrir->Clic = [&](QObject* emetteur) { ... };
//   menu->Ajouter(ouvrir.get());
#pragma once

#include "application/boucle/item_menu.h"
#include "foundation/base/objet_interfacable.h"

#include <QObject>

#include <functional>
#include <vector>

namespace orvane::test {

class TItemMenuEssai : public TObjetInterfacable, public IItemMenu {
 public:
  explicit TItemMenuEssai(const QString& nom = QString()) : TObjetInterfacable(true), Nom(nom) {}

  TItemMenuEssai* Ajouter(TItemMenuEssai* item) {
    Items.emplace_back(item);
    return item;
  }

  QString GetNom() override { return Nom; }
  bool GetActif() override { return Actif; }
  bool AGestionnaireClic() override { return static_cast<bool>(Clic); }
  void Cliquer(QObject* emetteur) override {
    if (Clic) Clic(emetteur);
  }
  QObject* GetComposant() override { return &Composant; }
  int32_t GetNombreItems() override { return static_cast<int32_t>(Items.size()); }
  IPtr<IItemMenu> GetItem(int32_t index) override { return IPtr<IItemMenu>(Items.at(index).get()); }

  QString Nom;
  bool Actif = true;
  std::function<void(QObject*)> Clic;
  QObject Composant;
  std::vector<IPtr<TItemMenuEssai>> Items;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IItemMenu>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

}  // namespace orvane::test
