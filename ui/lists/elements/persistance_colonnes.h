// The store of a list's column layout: widths, order, visibility, rights,
// sort criteria, grouping levels. The list writes into it (SauverColonnes)
// and reads from it; the store's format is its implementer's. The first
// call of a reading or a writing is DefinirLargeurReference, the width of
// "0" in the grid's font, so that the store can compare widths taken with
// other fonts.
//
// Every reading method answers true when the store holds that item for that
// column and leaves its out values untouched otherwise.
#pragma once

#include "foundation/base/interface.h"

#include <QString>

#include <cstdint>

namespace orvane {

// Flag bits of a load or save request.
enum TypeDrapeauPersistanceColonnes : int32_t {
  dpcRangs = 0x01,
  dpcLargeurs = 0x02,  // only while the grid's options hold goColSizing
  dpcVisibilite = 0x04,
  dpcAutorisee = 0x08,
  dpcEditable = 0x10,
  dpcTris = 0x20,
  dpcValeurLibre = 0x40,
  dpcNiveaux = 0x80,
};

// One column while a layout is read: its creation number, its rank and
// whether it is shown.
struct TypeRangVisibilite {
  int32_t Numero = 0;
  int32_t Rang = 0;
  bool Visible = false;
};

class IPersistanceColonnes : public virtual IInterface {
 public:
  OV_INTERFACE(IPersistanceColonnes, IInterface, "{A1593FB6-86B0-40C6-9D3B-8178F7CCF9CA}")
  virtual void DefinirLargeurReference(int32_t largeurZero) = 0;
  virtual bool ContientColonne(const QString& nom) = 0;
  virtual bool LireLargeur(const QString& nom, int32_t& largeur, int32_t& largeurMM) = 0;
  virtual bool LireAutorisee(const QString& nom, bool& autorisee) = 0;
  virtual bool LireEditable(const QString& nom, bool& editable) = 0;
  virtual bool LireRang(const QString& nom, int32_t& rang) = 0;
  virtual bool LireVisibilite(const QString& nom, bool& visible) = 0;
  // The column is sort criterion rangTri (1 or 2); sens (1, -1) counts when avecSens.
  virtual bool LireTri(const QString& nom, int32_t& rangTri, bool& avecSens, int8_t& sens) = 0;
  virtual bool LireValeurLibre(int32_t& valeur) = 0;
  virtual bool LireNiveaux(int32_t& nombreNiveaux, int32_t& niveauCourant) = 0;
  virtual void EcrireRang(const QString& nom, int32_t rang) = 0;
  virtual void EcrireLargeur(const QString& nom, int32_t largeur, int32_t largeurMM) = 0;
  virtual void EcrireVisibilite(const QString& nom, bool visible) = 0;
  virtual void EcrireAutorisee(const QString& nom, bool autorisee) = 0;
  virtual void EcrireEditable(const QString& nom, bool editable) = 0;
  virtual void EcrireValeurLibre(int32_t valeur) = 0;
  virtual void EcrireNiveaux(int32_t nombreNiveaux, int32_t niveauCourant) = 0;
  // rangTri is -1 when the column is not a criterion.
  virtual void EcrireTri(const QString& nom, bool trie, int32_t rangTri, bool avecSens, int8_t sens) = 0;
};

}  // namespace orvane
