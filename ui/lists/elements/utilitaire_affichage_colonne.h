// The column display services: objects handed in by callers that describe
// columns by name (captions, picture, width, hint, visibility). The grid
// holds one IUtilitaireAffichageColonneStr when a host sets it: it saves
// its layout into the service's store when it lets go of the service or of
// its table, and asks it about the columns that a column choice adds; the
// ready-made column information builds itself from one. The column chooser
// takes IUtilitaireAffichageColonneDynamique objects for the columns whose
// number the user chooses.
//
// The methods are declared in their slot order. Those that nothing calls
// keep their places and have an empty default body (Reservee...);
// implementers override the others.
#pragma once

#include "foundation/base/interface.h"
#include "ui/lists/elements/persistance_colonnes.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QImage;

namespace orvane {

class IUtilitaireAffichageColonneMinimal : public virtual IInterface {
 public:
  OV_INTERFACE(IUtilitaireAffichageColonneMinimal, IInterface, "{7E0DE1FF-F664-4E80-AFF5-A6778648A128}")
  virtual QString GetLibelleLong(const QString& nom) = 0;
  virtual QString GetLibelleCourt(const QString& nom) = 0;
  // Not owned; nullptr for none.
  virtual const QImage* GetImage(const QString& nom) = 0;
  virtual int32_t GetLargeur(const QString& nom) = 0;
  virtual void ReserveeMinimal5(const QString& /*nom*/) {}
  virtual void ReserveeMinimal6(const QString& /*nom*/) {}
  // The sample text whose width gives the initial column width.
  virtual QString GetChaineLargeurInitiale(const QString& nom) = 0;
  virtual QString GetHint(const QString& nom) = 0;
  virtual bool GetToujoursVisible(const QString& nom) = 0;
  // Shown by default.
  virtual bool GetVisible(const QString& nom) = 0;
  // Whether the named column may be edited.
  virtual bool EstEditable(const QString& nom) = 0;
  virtual void ReserveeMinimal12(const QString& /*nom*/) {}
  virtual void ReserveeMinimal13(const QString& /*nom*/) {}
  virtual void ReserveeMinimal14(const QString& /*nom*/) {}
  virtual void ReserveeMinimal15(const QString& /*nom*/) {}
};

class IUtilitaireAffichageColonneBaseStr : public virtual IUtilitaireAffichageColonneMinimal {
 public:
  OV_INTERFACE(IUtilitaireAffichageColonneBaseStr, IUtilitaireAffichageColonneMinimal,
               "{B4DF0208-5885-431F-A614-FFD140B921FE}")
  virtual void ReserveeBaseStr1() {}
  virtual void ReserveeBaseStr2() {}
  virtual void ReserveeBaseStr3() {}
  virtual void ReserveeBaseStr4() {}
  virtual void ReserveeBaseStr5() {}
  virtual void ReserveeBaseStr6() {}
  virtual void ReserveeBaseStr7() {}
  virtual void ReserveeBaseStr8() {}
  virtual void ReserveeBaseStr9() {}
};

class IUtilitaireAffichageColonneStrFille : public virtual IUtilitaireAffichageColonneMinimal {
 public:
  OV_INTERFACE(IUtilitaireAffichageColonneStrFille, IUtilitaireAffichageColonneMinimal,
               "{7A6ACAE2-2514-4B9A-B492-A526EBE7DA37}")
  virtual void ReserveeStrFille1() {}
  virtual void ReserveeStrFille2() {}
  virtual void ReserveeStrFille3() {}
  virtual void ReserveeStrFille4() {}
  virtual void ReserveeStrFille5() {}
  virtual void ReserveeStrFille6() {}
};

class IUtilitaireAffichageColonneStr : public virtual IUtilitaireAffichageColonneBaseStr {
 public:
  OV_INTERFACE(IUtilitaireAffichageColonneStr, IUtilitaireAffichageColonneBaseStr,
               "{038B8BCB-7667-4DF1-8759-094248CCA9D2}")
  virtual void ReserveeStr1() {}
  virtual void ReserveeStr2() {}
  virtual void ReserveeStr3() {}
  virtual void ReserveeStr4() {}
  virtual void ReserveeStr5() {}
  // The printed width of the named column, in millimetres.
  virtual int32_t LargeurMM(const QString& nom) = 0;
  virtual void ReserveeStr7() {}
  virtual void ReserveeStr8() {}
  virtual void ReserveeStr9() {}
  // The service's own store of column settings; false when it has none.
  virtual bool GetPersistance(IPtr<IPersistanceColonnes>& persistance) = 0;
  // The names of the columns the service knows, in its order.
  virtual void GetNomsColonnes(QStringList& noms) = 0;
  virtual void ReserveeStr12() {}
  virtual void ReserveeStr13() {}
  // The grid lets go of the service.
  virtual void Liberer() = 0;
  virtual void ReserveeStr15() {}
  virtual void ReserveeStr16() {}
  virtual void ReserveeStr17() {}
};

// Columns whose number the user chooses in the column chooser: one number
// box per object.
class IUtilitaireAffichageColonneDynamique : public virtual IUtilitaireAffichageColonneStrFille {
 public:
  OV_INTERFACE(IUtilitaireAffichageColonneDynamique, IUtilitaireAffichageColonneStrFille,
               "{D2D70607-FA91-4868-9401-BC61C308D03A}")
  // The largest number of columns the user may ask for.
  virtual int32_t GetNombreMax() = 0;
  virtual int32_t GetNombre() = 0;
  // Relative to the current number: the names of the columns to add when
  // the number grows, of those to take away when it shrinks.
  virtual QStringList GetNomsColonnes(int32_t nombre) = 0;
  // Back to the state kept by MemoriserEtat.
  virtual void AnnulerModifications() = 0;
  // Called once when the chooser is created.
  virtual void MemoriserEtat() = 0;
  // The caption of the number box; empty: no box.
  virtual QString GetLibelle() = 0;
};

}  // namespace orvane
