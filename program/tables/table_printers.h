// The printers of the TABLE types as the table driver calls them: one routine a type (the five
// shell-section types share one), each with the request's index and the request, named in the
// type's entry of TABLE_TYPES (table_request.h). A printer here picks the table routines of
// table_entries.h that the run has data for (the General Method's own, the fatigue tables).
#pragma once

namespace ktr {

struct TableRequest;

namespace table_printers {

// Once per part of the FE model.
void shell_sections(int& ireq, const TableRequest& r);  // EL IN EX AX GE
void fm(int& ireq, const TableRequest& r);
void bc(int& ireq, const TableRequest& r);
void oc(int& ireq, const TableRequest& r);
void ec(int& ireq, const TableRequest& r);
// Once for the request.
void lr(int& ireq, const TableRequest& r);
void nc(int& ireq, const TableRequest& r);
void nd(int& ireq, const TableRequest& r);  // or its warning that no source has the displacements
void es(int& ireq, const TableRequest& r);
void rt(int& ireq, const TableRequest& r);
// Once, with a design model.
void cmp(int& ireq, const TableRequest& r);
void rq(int& ireq, const TableRequest& r);
// Once per part of the design model.
void df(int& ireq, const TableRequest& r);
void pf(int& ireq, const TableRequest& r);
void pp(int& ireq, const TableRequest& r);
void wf(int& ireq, const TableRequest& r);
void sr(int& ireq, const TableRequest& r);
void rs(int& ireq, const TableRequest& r);
void dp(int& ireq, const TableRequest& r);
void ss(int& ireq, const TableRequest& r);
void st(int& ireq, const TableRequest& r);
// Once per part of the design model, after a design run with a code check.
void dr(int& ireq, const TableRequest& r);
void drv(int& ireq, const TableRequest& r);
void sst(int& ireq, const TableRequest& r);
void ur_rs(int& ireq, const TableRequest& r);
void ur_rc(int& ireq, const TableRequest& r);
void ur_rr(int& ireq, const TableRequest& r);
void ur_ts(int& ireq, const TableRequest& r);
void ur_vc(int& ireq, const TableRequest& r);
void ur_cc(int& ireq, const TableRequest& r);
void ur_st(int& ireq, const TableRequest& r);
void ur_cw(int& ireq, const TableRequest& r);
void ur_tw(int& ireq, const TableRequest& r);
void ur_cz(int& ireq, const TableRequest& r);
void ur_ct(int& ireq, const TableRequest& r);
void ur_sw(int& ireq, const TableRequest& r);
void ur_fr(int& ireq, const TableRequest& r);
void ur_tc(int& ireq, const TableRequest& r);
void ur_cs(int& ireq, const TableRequest& r);
void ur_nc(int& ireq, const TableRequest& r);
void ur_ms(int& ireq, const TableRequest& r);
void ur_max(int& ireq, const TableRequest& r);

}  // namespace table_printers

}  // namespace ktr
