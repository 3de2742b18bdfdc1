// The execution context names one instance of a served application on a
// machine: its kind and an identifier. The data-folder service places the
// instance's files in a folder of its own built from them; the application
// object registers the context it was given under IContexteExecution.
//
//   IPtr<IContexteExecution> c = CreerContexteExecution(u"Serveur"_qs, GCE_Serveur, QString(), true, false);
//   c->Identifiant();   // the switch's value, else a GUID made from the executable's path
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/service_contexte_execution.h"

#include <QString>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SSansParametresExecution,
                   "ATTENTION !!! L'application a été lancée sans les paramètres d'éxécution !");

// Frees itself at its last release.
class TContexteExecution : public TObjetInterfacable, public IContexteExecution {
 public:
  TContexteExecution(TypeGenreContexteExecution genre, const QString& identifiant);

  QString Identifiant() override { return FIdentifiant; }
  QString GetComplement() override { return FComplement; }
  void SetComplement(const QString& complement) override { FComplement = complement; }
  TypeGenreContexteExecution Genre() override { return FGenre; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeGenreContexteExecution FGenre;
  QString FIdentifiant;
  QString FComplement;
};

// The default identifier of an executable: the MD5 digest of the UTF-8 bytes
// of its full path upper-cased, written as a GUID with braces. The same path
// in another letter case gives the same identifier.
QString IdentifiantContexteParDefaut(const QString& cheminExecutable);

// A context of the kind whose identifier is, in this order: the one given
// when not empty; the value of the command-line switch when it has one; the
// default identifier of the running executable when parDefautSiAbsent.
// Otherwise none when aucunSiAbsent, else raises Exception "ATTENTION !!!
// L'application a été lancée sans les paramètres d'éxécution !".
IPtr<IContexteExecution> CreerContexteExecution(const QString& commutateur, TypeGenreContexteExecution genre,
                                                const QString& identifiant, bool parDefautSiAbsent, bool aucunSiAbsent);

}  // namespace orvane
