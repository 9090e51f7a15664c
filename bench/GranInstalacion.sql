-- A large installation on top of the demo setup, for the benchmarks: run in one transaction by
-- GranInstalacion.h over a database that already holds the schema and the demo rows. Every id starts
-- above the demo's, so the demo's projects, orders and templates stay as they are.
--   50,000 customers (tipo 1), each with a fiscal address and two delivery addresses
--   50,000 authorised orders, 100,000 products, 500 staff, 10,000 projects
--   templates 1001, 1002, 1003 of 2,000, 20,000 and 200,000 lines, five elements, two sub-items a line
--   project 1001: 50 costing lines and 50,000 events; project 1002: 1,000 documents;
--   project 1003: 20 lines; 100 years of weekly schedule (1929 to 2028)
-- Names are spread in no id order, so that every sorted list really sorts.

insert into Clientes (id_cliente, Codigo, Razon_Social, Razon_Comercial, RFC, Tipo, Telefonos, Contacto, Celular, Mail)
with recursive n(i) as (select 1 union all select i + 1 from n where i < 50000)
select 1000 + i, 'C' || i,
       'Cliente ' || ((i * 7919) % 100003) || ', S.A. de C.V.', 'Comercial ' || ((i * 104729) % 100019),
       printf('CLI%06dAB%d', i, i % 10), 1, '55 ' || (10000000 + i), 'Contacto ' || i, '55 1' || (1000000 + i),
       'cliente' || i || '@ejemplo.mx'
from n;

insert into Clientes_Fiscal (id_cliente, Calle, Exterior, Interior, Colonia, Municipio, Estado, Pais, CP)
select id_cliente, 'Calle ' || id_cliente, '' || (id_cliente % 900 + 1), '', 'Colonia ' || (id_cliente % 500),
       'Municipio ' || (id_cliente % 300), 'Estado ' || (id_cliente % 32), 'México', printf('%05d', id_cliente % 99999)
from Clientes where id_cliente > 1000;

insert into Clientes_Direcciones (id_cliente, Descripcion, Calle, Exterior, Interior, Colonia, Municipio, Estado, Pais, CP)
with k(j, d) as (values (1, 'Bodega'), (2, 'Planta'))
select c.id_cliente, k.d, k.d || ' ' || c.id_cliente, '' || k.j, '', 'Colonia ' || (c.id_cliente % 400),
       'Municipio ' || (c.id_cliente % 300), 'Estado ' || (c.id_cliente % 32), 'México', printf('%05d', c.id_cliente % 99991)
from Clientes c, k where c.id_cliente > 1000 order by c.id_cliente, k.j;

insert into Pedidos (id_pedido, id_usuario, id_usuariovendedor, id_cliente, UID, Status, Fecha, Folio, Razon_Social, RFC,
                     Calle, Exterior, Interior, Colonia, Municipio, Estado, Pais, CP, Telefonos, Contacto, Celular, Mail,
                     Subtotal, IVA, Total, Saldo, Observaciones, Es_Comercializacion, Fecha_Entrega)
with recursive n(i) as (select 1 union all select i + 1 from n where i < 50000)
select 1000 + i, 1, 1, c.id_cliente, printf('{31000000-0000-4000-8000-%012d}', i), 1,
       datetime('2020-01-01', '+' || (i % 2500) || ' days'), 100000 + ((i * 7919) % 50000), c.Razon_Social, c.RFC,
       'Calle ' || c.id_cliente, '1', '', 'Colonia', 'Municipio', 'Estado', 'México', '76000', c.Telefonos, c.Contacto,
       c.Celular, c.Mail, 1000 * (i % 97 + 1), 160 * (i % 97 + 1), 1160 * (i % 97 + 1), 580 * (i % 97 + 1),
       'Observaciones del pedido ' || i, 0, datetime('2020-03-01', '+' || (i % 2500) || ' days')
from n join Clientes c on c.id_cliente = 1000 + 1 + (i * 31) % 50000;

insert into Productos (id_producto, id_productotipo, UID, Codigo, Descripcion, Precio, Costo, Notas)
with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000),
w(k, t) as (values (0, 'Lámina de acero calibre'), (1, 'PTR de 4 x 4 pulgadas'), (2, 'Tornillo hexagonal grado 5'),
                   (3, 'Eje de 13 toneladas'), (4, 'Panel de poliuretano'), (5, 'Perfil estructural'),
                   (6, 'Placa antiderrapante'), (7, 'Tubo de acero al carbón'))
select 1000 + i, case when i % 10 = 0 then 1 when i % 2 = 1 then 2 else 3 end,
       printf('{21000000-0000-4000-8000-%012d}', i), 'P-' || i, w.t || ' ' || ((i * 7919) % 100003),
       (i % 1000) * 12.5 + 0.25, (i % 1000) * 10, case when i % 3 = 0 then null else 'Notas del producto ' || i end
from n join w on w.k = (i * 37) % 8;

insert into Personal (id_personal, Nombre, Apellido_Paterno, Apellido_Materno, Puesto)
with recursive n(i) as (select 1 union all select i + 1 from n where i < 500),
a(k, t) as (values (0, 'García'), (1, 'Hernández'), (2, 'López'), (3, 'Martínez'), (4, 'Pérez'), (5, 'Ramírez'))
select 1000 + i, 'Empleado ' || ((i * 97) % 1009), a.t, 'Materno ' || (i % 50), 'Puesto ' || (i % 12)
from n join a on a.k = i % 6;

insert into Produccion (id_produccion, id_pedido, id_cliente, id_usuario, UID, Status, Fecha, Fecha_Produccion, Fecha_Promesa,
                        Folio, Descripcion, Avance, Costo, Total, Notas, id_plantilla, Orden_Compra_Cliente, Pagado, Calle,
                        Exterior, Interior, Colonia, Municipio, Estado, Pais, CP, Telefonos, Contacto, Celular, Mail,
                        id_empleado_encargado)
with recursive n(i) as (select 1 union all select i + 1 from n where i < 10000)
select 1000 + i, 1000 + i, p.id_cliente, 1, printf('{51000000-0000-4000-8000-%012d}', i), case when i % 5 = 0 then 1 else 0 end,
       p.Fecha, datetime(p.Fecha, '+14 days'), p.Fecha_Entrega, 20000 + i, 'Proyecto ' || i || ' de ' || p.Razon_Social,
       i % 101, 1000 * (i % 50), 1160 * (i % 97 + 1), 'Notas del proyecto ' || i, 0, 'OC-' || i, 0, p.Calle, p.Exterior,
       p.Interior, p.Colonia, p.Municipio, p.Estado, p.Pais, p.CP, p.Telefonos, p.Contacto, p.Celular, p.Mail, 1000 + 1 + i % 500
from n join Pedidos p on p.id_pedido = 1000 + i;

-- Templates: five elements each, the lines spread over them and over the catalogue, two sub-items a line.
create temp table GranPlantillas (id integer primary key, lineas integer);
insert into temp.GranPlantillas values (1001, 2000), (1002, 20000), (1003, 200000);

insert into Plantillas (id_plantilla, UID, Fecha, Descripcion, Costo, Total, Notas)
select id, printf('{71000000-0000-4000-8000-%012d}', id), '2026-01-15 10:00:00.000',
       'Plantilla de ' || lineas || ' partidas', 0, 0, 'Notas de la plantilla ' || id
from temp.GranPlantillas;

insert into Plantillas_Elementos (id_plantilla, id_producto, UID, Descripcion)
with recursive k(j) as (select 1 union all select j + 1 from k where j < 5)
select t.id, 1000 + 10 * k.j, printf('{71000000-0000-4000-8000-%012d}', t.id), 'Elemento ' || k.j || ' de la plantilla ' || t.id
from temp.GranPlantillas t, k order by t.id, k.j;

insert into Plantillas_Partidas (id_plantilla, id_producto, UID, Precio_Unitario, Observaciones, Cantidad, Importe, id_plantillaelemento)
with recursive k(j) as (select 1 union all select j + 1 from k where j < 200000)
select t.id, 1000 + 1 + (k.j * 7919 + t.id * 31) % 100000, printf('{71000000-0000-4000-8000-%012d}', t.id), 12.5,
       case when k.j % 4 = 0 then null else 'Observaciones de la partida ' || k.j end, 1 + k.j % 9, (1 + k.j % 9) * 12.5,
       (select min(e.id_plantillaelemento) from Plantillas_Elementos e where e.id_plantilla = t.id) + k.j % 5
from temp.GranPlantillas t join k on k.j <= t.lineas order by t.id, k.j;

insert into Plantillas_Subpartidas (id_plantillaProducto, UID, Descripcion)
with s(m) as (values (1), (2))
select p.id_plantillaProducto, p.UID, 'Subpartida ' || s.m || ' de la partida ' || p.id_plantillaProducto
from Plantillas_Partidas p, s where p.id_plantilla > 1000 order by p.id_plantillaProducto, s.m;

update Plantillas set Total = (select sum(Importe) from Plantillas_Partidas pp where pp.id_plantilla = Plantillas.id_plantilla)
where id_plantilla > 1000;

-- Project 1001: fifty costing lines over the active concepts and 50,000 events spread over them.
insert into Produccion_Costeos (id_produccion, id_costeo, UID, Total_MORVE, Total_Cliente, Notas, Avance, id_usuario, Porcentaje_Ganancia)
with recursive n(i) as (select 1 union all select i + 1 from n where i < 50)
select 1001, 1 + i % 6, '{51000000-0000-4000-8000-000000000001}', 1000 * i, 1300 * i, 'Costeo ' || i, i % 101, 1, 30
from n;

insert into Produccion_Avance (id_produccion, id_produccionCosteo, id_usuario, id_costeo, UID, Fecha, Fecha_Inicio, Fecha_Fin,
                               Titulo, Notas, TIPO, EVENTTYPE, OPTIONS, LOCATION, Avance, id_personal)
with recursive n(i) as (select 1 union all select i + 1 from n where i < 50000),
c(r, id, costeo) as (select row_number() over (order by id_produccionCosteo) - 1, id_produccionCosteo, id_costeo
                     from Produccion_Costeos where id_produccion = 1001)
select 1001, c.id, 1, c.costeo, '{51000000-0000-4000-8000-000000000001}', datetime('2021-01-01', '+' || (i / 20) || ' days'),
       datetime('2021-01-01 08:00:00', '+' || (i / 20) || ' days', '+' || (i % 8) || ' hours'),
       datetime('2021-01-01 09:00:00', '+' || (i / 20) || ' days', '+' || (i % 8) || ' hours'),
       'Avance ' || i, case when i % 3 = 0 then null else 'Notas del avance ' || i end, 0, 0, 0, 'Nave ' || (i % 4),
       i % 101, 1000 + 1 + i % 500
from n join c on c.r = i % 50;

insert into Produccion_Documentos (id_produccion, Documento, Extension, Descripcion, UID, id_usuario)
with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000),
x(k, e) as (values (0, '.pdf'), (1, '.xlsx'), (2, '.docx'), (3, '.dwg'), (4, '.png'))
select 1002, 'documento_' || i || x.e, x.e, 'Documento ' || i || ' del proyecto', '{51000000-0000-4000-8000-000000000002}', 1
from n join x on x.k = i % 5;

insert into Produccion_Elementos (id_produccion, id_producto, Descripcion, UID)
values (1003, 1010, 'Elemento del proyecto 1003', '{51000000-0000-4000-8000-000000001003}');

insert into Produccion_Partidas (id_produccion, id_producto, UID, Cantidad, Precio_Unitario, Importe, Observaciones,
                                 id_produccionelemento, Descripcion)
with recursive n(i) as (select 1 union all select i + 1 from n where i < 20)
select 1003, 1000 + 1 + (i * 7919) % 100000, '{51000000-0000-4000-8000-000000001003}', 1 + i % 9, 12.5, (1 + i % 9) * 12.5,
       'Observaciones de la partida ' || i, (select max(id_produccionelemento) from Produccion_Elementos), 'Partida ' || i
from n;

insert into Produccion_Subpartidas (id_produccionPartida, UID, Descripcion)
select id_produccionPartida, UID, 'Subpartida de la partida ' || id_produccionPartida
from Produccion_Partidas where id_produccion = 1003;

insert or ignore into Produccion_Programacion (Mes, Semana, Caja_Seca, Caja_Refrigerada, Plataforma, Tolva, Gondola, Pipa, Volteo,
                                               Cama_Baja, Jaula_Ganadera, Total_Semana_Unidades, Year, Dolly)
with recursive y(a) as (select 1929 union all select a + 1 from y where a < 2028),
w(s) as (select 1 union all select s + 1 from w where s < 52)
select case (w.s - 1) * 12 / 52 when 0 then 'Enero' when 1 then 'Febrero' when 2 then 'Marzo' when 3 then 'Abril'
            when 4 then 'Mayo' when 5 then 'Junio' when 6 then 'Julio' when 7 then 'Agosto' when 8 then 'Septiembre'
            when 9 then 'Octubre' when 10 then 'Noviembre' else 'Diciembre' end,
       w.s, w.s % 3, w.s % 2, 1, 0, 0, 0, 1, 0, 0, 3 + w.s % 3 + w.s % 2, y.a, 0
from y, w order by y.a, w.s;

drop table temp.GranPlantillas;
