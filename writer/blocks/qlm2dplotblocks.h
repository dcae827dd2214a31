// The two 2D plot kinds: the plot series block ("*2DPLOTSERIES", type 15: curves of (x, y)
// pairs with a plot name, axis names and limits, per curve a name, a unit and a colour) and
// the plot data block ("*2DPLOTDATA", type 33: a table of named, typed variables, one value
// per variable and row, whose ASCII form is a separator-delimited table). Indices of series,
// variables and rows are checked: a call with one outside the block changes nothing and
// answers false (null, 0 or the undefined value for the getters).
#pragma once

#include "writer/blocks/qlmblock.h"
#include "writer/foundation/qlcolor.h"
#include "writer/foundation/qlstringarray.h"

// The six axis values of a plot series block, in their record order.
enum QLMAxisValue : int {
  QLM_XAXIS_MIN = 0,
  QLM_XAXIS_MAX = 1,
  QLM_XAXIS_UNIT = 2,
  QLM_YAXIS_MIN = 3,
  QLM_YAXIS_MAX = 4,
  QLM_YAXIS_UNIT = 5,
};

class QLM2DPlotSeriesBlock : public QLMBlock {
 public:
  QLM2DPlotSeriesBlock(QLMParser* pParser, int iBlockID);
  ~QLM2DPlotSeriesBlock() override;

  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  int GetNumItems() override { return m_iNumSeries; }
  void ClearData() override;

  void SetName(const QLString& sName) { m_sName = sName; }
  void SetXAxisName(const QLString& sName) { m_sXAxisName = sName; }
  void SetYAxisName(const QLString& sName) { m_sYAxisName = sName; }
  const QLString& GetName() const { return m_sName; }
  const QLString& GetXAxisName() const { return m_sXAxisName; }
  const QLString& GetYAxisName() const { return m_sYAxisName; }
  // An axis value and whether it was given (written only then in the ASCII form).
  void SetAxisValue(int iWhich, float fValue);
  float GetAxisValue(int iWhich) const;
  bool IsAxisValueGiven(int iWhich) const;

  int GetNumSeries() const { return m_iNumSeries; }
  // n series with empty value arrays and no colour; n below 1 drops the value arrays and
  // colours and keeps the names and units. False when memory fails.
  bool SetNumSeries(int n);
  const QLStringArray& GetSeriesNames() const { return m_aSeriesNames; }
  const QLStringArray& GetSeriesUnits() const { return m_aSeriesUnits; }
  bool SetSeriesName(int iSeries, const QLString& sName);
  bool SetSeriesUnit(int iSeries, const QLString& sUnit);
  // (-1, -1, -1) when no colour was given; false or that value for a series outside.
  bool SetSeriesColor(int iSeries, const QLColor& color);
  QLColor GetSeriesColor(int iSeries) const;
  bool AddValue(int iSeries, float fX, float fY);
  // Copies of both arrays, which must be equally long.
  bool SetValues(int iSeries, const QLFloatArray& afX, const QLFloatArray& afY);
  // 0 while the block holds no value arrays or for a series outside.
  int GetNumCurveValues(int iSeries) const;
  // Null while the block holds no value arrays or for a series outside.
  const QLFloatArray* GetCurveValuesX(int iSeries) const;
  const QLFloatArray* GetCurveValuesY(int iSeries) const;

 private:
  bool HasSeries(int iSeries) const { return m_pafXValues && iSeries >= 0 && iSeries < m_iNumSeries; }
  bool MakeTables(int n);
  void FreeTables();

  QLString m_sName;
  int m_iNumSeries;
  QLFloatArray* m_pafXValues;
  QLFloatArray* m_pafYValues;
  QLStringArray m_aSeriesNames;
  QLStringArray m_aSeriesUnits;
  QLColor* m_pSeriesColors;
  QLString m_sXAxisName;
  QLString m_sYAxisName;
  float m_afAxis[6];
  bool m_abAxisNotGiven[6];
};

// Variable types of a plot data block; any other value means none.
enum : int {
  QLM_2DPLOT_VARIABLE_NONE = 0,
  QLM_2DPLOT_VARIABLE_TIME = 1,
  QLM_2DPLOT_VARIABLE_STEP = 2,
};

class QLM2DPlotDataBlock : public QLMBlock {
 public:
  // The longest line the ASCII form writes (the format's lines stay below 8192 bytes with
  // their line end); longer rows and name lists go on over several lines.
  static constexpr int kMaxLineLength = 8190;

  QLM2DPlotDataBlock(QLMParser* pParser, int iBlockID);
  ~QLM2DPlotDataBlock() override;

  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  int GetNumItems() override { return m_iNumVariables; }
  void ClearData() override;

  void SetName(const QLString& sName) { m_sName = sName; }
  QLString GetName() const { return m_sName; }
  char GetSeparator() const { return m_cSeparator; }
  int GetNumVariables() const { return m_iNumVariables; }
  // The value count of the first variable; 0 while the block holds no value arrays.
  int GetNumRows() const;
  const QLStringArray& GetVariableNames() const { return m_aVariableNames; }
  const QLIntArray& GetVariableTypes() const { return m_aiVariableTypes; }
  const QLStringArray& GetVariableUnits() const { return m_aVariableUnits; }
  // Null for a variable outside or while the block holds no value arrays.
  const QLFloatArray* GetVariableData(int iVariable) const;

  bool SetNumVariables(int n);
  bool SetVariableName(int iVariable, const QLString& sName);
  bool SetVariableType(int iVariable, int iType);
  // One row more: the undefined value for every variable.
  bool AddRow();
  // The variable's value in the last row (QLError 1007 while there is no row).
  bool SetVariableValue(int iVariable, float fValue);
  // n rows of values not yet set (n below 1: none).
  bool SetNumRows(int n);
  // All values of the variable: as many as it holds now (else QLError 1007).
  bool SetAllVariableValues(int iVariable, const QLFloatArray& afValues);

 private:
  bool HasVariable(int iVariable) const {
    return m_pafData && iVariable >= 0 && iVariable < m_iNumVariables;
  }
  bool ParseSeparator(QLString sText);
  bool ReadAsciiTable();
  bool ReadBinaryTable();
  bool WriteAsciiTable();

  QLString m_sName;
  char m_cSeparator;
  int m_iNumVariables;
  int m_iNumRows;
  QLFloatArray* m_pafData;
  QLStringArray m_aVariableNames;
  QLStringArray m_aVariableUnits;
  QLIntArray m_aiVariableTypes;
};
