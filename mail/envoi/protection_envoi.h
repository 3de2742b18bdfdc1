// The send guard: when the console sends with a sender address of the
// maker's own mail domains, the recipients of a batch are checked before
// anything is converted or sent. Recipients outside the allowed domains
// refuse the batch (the strict guard) or are listed to the user, who
// confirms or cancels the sending (the case-by-case guard). The domains are
// the product's settings (OptionsCommunProduits().ProtectionEnvoiCourriers).
//
//   IPtr<IProtectionEnvoi> garde = instanciateur->InstancierProtection(parametres);   // none: no check
//   garde->SetCourriers(&courriers);
//   const bool autorise = garde->AutoriserEnvoi();
//   garde->SetCourriers(nullptr);
//
// An address is inside a list of domains when the domain after its last
// "@" equals one of them, without regard to case: the display name takes
// no part, and a domain that merely contains an allowed one is outside.
// Main thread only.
#pragma once

#include "contrats/parametres_envoi_email.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "mail/composition/convertisseur_email.h"

#include <QString>
#include <QStringList>

namespace orvane {

OV_TEXTE_RESSOURCE(STitreConfirmationEnvoiHorsDomaines,
                   "Message interne : confirmation d'envoi de courriers électroniques à des adresses hors Orvane");
OV_TEXTE_RESSOURCE(SConfirmationEnvoiHorsDomaines,
                   "Veuillez confirmer ou annuler l'envoi de courriers électroniques à ces adresses : %s");

// The maker's mail domains, without "@".
struct TypeDomainesProtectionEnvoi {
  // A sender of one of these gets a guard.
  QStringList DomainesExpediteur;
  // Recipients of these pass without a question.
  QStringList DomainesAutorises;
};

// The domains of the product's options: ";"-separated lists, each item
// trimmed, a leading "@" dropped, empty items left out.
TypeDomainesProtectionEnvoi DomainesProtectionEnvoiProduit();
// Whether the domain of the address (after its last "@") is one of the
// domains, without regard to case; an address without "@" is in none.
bool EstDansDomaines(const QString& adresse, const QStringList& domaines);

class IProtectionEnvoi : public virtual IInterface {
 public:
  OV_INTERFACE(IProtectionEnvoi, IInterface, "{02343291-697A-4B1E-BFC0-1B2059B6AEFB}")
  // True when the batch may be sent.
  virtual bool AutoriserEnvoi() = 0;
  // The mails to check (not owned), or none once the check is over.
  virtual void SetCourriers(TListeCourriersHtml* courriers) = 0;
};

class IInstanciateurProtectionEnvoi : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurProtectionEnvoi, IInterface, "{FCC0337B-C5B9-4764-AFA2-43FAEBC4FED8}")
  // The guard of a batch sent with these parameters; none when the sender
  // account in use is outside the sender domains.
  virtual IPtr<IProtectionEnvoi> InstancierProtection(const TypeParametresSmtp& parametres) = 0;
};

class TProtectionEnvoi : public TObjetInterfacable, public IProtectionEnvoi {
 public:
  TProtectionEnvoi(const QStringList& domainesAutorises, bool stricte);

  // Every recipient of every mail (direct, copy, blind copy) by its display
  // text, each once: strict, false at the first outside; otherwise the
  // outside ones, ascending, go to ConfirmerEnvoiHorsDomaines.
  bool AutoriserEnvoi() override;
  void SetCourriers(TListeCourriersHtml* courriers) override { FCourriers = courriers; }

  bool Stricte() const { return FStricte; }

 protected:
  // The user's answer on the outside recipients; true here.
  virtual bool ConfirmerEnvoiHorsDomaines(const QStringList& horsDomaines);
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  QStringList FDomainesAutorises;
  TListeCourriersHtml* FCourriers = nullptr;
  bool FStricte;
};

// Asks the user through the simple-message service, OK or Cancel; without
// a service the answer is no.
class TProtectionEnvoiCasParCas : public TProtectionEnvoi {
 public:
  explicit TProtectionEnvoiCasParCas(const QStringList& domainesAutorises)
      : TProtectionEnvoi(domainesAutorises, false) {}

 protected:
  bool ConfirmerEnvoiHorsDomaines(const QStringList& horsDomaines) override;
};

// Gives strict guards.
class TInstanciateurProtectionEnvoi : public TObjetInterfacable, public IInstanciateurProtectionEnvoi {
 public:
  explicit TInstanciateurProtectionEnvoi(TypeDomainesProtectionEnvoi domaines);

  IPtr<IProtectionEnvoi> InstancierProtection(const TypeParametresSmtp& parametres) override;

 protected:
  // A new guard over the allowed domains.
  virtual IPtr<IProtectionEnvoi> CreerProtection();
  bool GetInterface(const TGUID& iid, void** objet) override;

  const TypeDomainesProtectionEnvoi& Domaines() const { return FDomaines; }

 private:
  TypeDomainesProtectionEnvoi FDomaines;
};

// Gives case-by-case guards: the console's.
class TInstanciateurProtectionEnvoiCasParCas : public TInstanciateurProtectionEnvoi {
 public:
  using TInstanciateurProtectionEnvoi::TInstanciateurProtectionEnvoi;

 protected:
  IPtr<IProtectionEnvoi> CreerProtection() override;
};

}  // namespace orvane
